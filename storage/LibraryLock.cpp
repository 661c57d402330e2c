/*
 * Names the lock and journal files, takes and checks the library's lock, and reads a holder from a
 * lock file's text. take resolves links with finalPath, asks FileSystem::tryLock for the lock file
 * and maps its three outcomes to states, parsing the holder only when busy. covers and intact test
 * a held lock against a path and against its lock file still being in place; release drops the
 * FileLock and resets to None.
 */
#include "storage/LibraryLock.h"

#include <cstdio>

namespace katalox {
namespace {

// Host names have at most 64 bytes; anything longer is no host's.
constexpr std::size_t kMaxHost = 64;

std::string printableHost(std::string_view raw) {
    std::string host;
    for (const char c : raw) {
        // Checked before each byte: once 64 bytes are out, "…" closes it; an escape takes four
        // bytes, so fewer raw bytes fit.
        if (host.size() >= kMaxHost) {
            host += "\xE2\x80\xA6"; // "…"
            break;
        }
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped too, so "\x" in the output only ever starts an escape; byte
        // 0x1B gives "\x1B".
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            host += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
            host += escaped;
        }
    }
    return host;
}

} // namespace

LockHolder parseLockHolder(std::string_view text) {
    LockHolder holder;
    const std::size_t end = text.find('\n');
    // No newline: host empty, pid 0.
    if (end == std::string_view::npos)
        return holder;
    holder.host = printableHost(text.substr(0, end));
    long pid = 0;
    std::size_t i = end + 1;
    // Stops at 10^11; a longer number leaves `i` on a digit, not '\n', so pid stays 0. "h\n123\n"
    // gives 123, "h\n123" gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && pid < 100000000000L; ++i)
        pid = pid * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '\n')
        holder.pid = pid;
    return holder;
}

std::string lockFileFor(const std::string& finalWorksPath) {
    return finalWorksPath + "-lock";
}

std::string journalFileFor(const std::string& finalWorksPath) {
    return finalWorksPath + "-journal";
}

LibraryLock LibraryLock::take(const std::string& worksPath, FileSystem& fs) {
    LibraryLock lock;
    lock.m_worksPath = fs.finalPath(worksPath);
    std::string holder;
    switch (fs.tryLock(lockFileFor(lock.m_worksPath), lock.m_lock, holder)) {
    case LockResult::Taken:
        lock.m_state = State::Held;
        break;
    case LockResult::Busy:
        lock.m_state = State::Busy;
        lock.m_holder = parseLockHolder(holder);
        break;
    case LockResult::Impossible:
        lock.m_state = State::Unavailable;
        break;
    }
    return lock;
}

bool LibraryLock::covers(const std::string& worksPath, FileSystem& fs) const {
    // Compares the paths after links are followed, as take stored them.
    return held() && m_worksPath == fs.finalPath(worksPath);
}

bool LibraryLock::intact() const {
    return held() && m_lock && m_lock->inPlace();
}

void LibraryLock::release() {
    m_lock.reset();
    m_state = State::None;
    m_holder = {};
}

} // namespace katalox
