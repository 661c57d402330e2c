/*
 * Names the lock and journal files that sit beside a works file, and takes that lock. take
 * resolves the path once through finalPath and records whether the lock is held, busy or
 * impossible; for a busy lock it also records the parsed holder. covers compares against that
 * resolved name, and release clears the handle, state and holder together.
 */
#include "core/LibraryLock.h"

namespace katalox {
namespace {

// The lock file holds "HOST\nPID\n".
LockHolder parseHolder(const std::string& text) {
    LockHolder holder;
    const std::size_t end = text.find('\n');
    if (end == std::string::npos)
        return holder;
    holder.host = text.substr(0, end);
    long pid = 0;
    std::size_t i = end + 1;
    // The pid is kept only when a newline ends the digits, so "box\n12\n" gives pid 12. "box\n12"
    // or "box\n12a\n" keeps the host but leaves the pid at its default.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && pid < 100000000000L; ++i)
        pid = pid * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '\n')
        holder.pid = pid;
    return holder;
}

} // namespace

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
        lock.m_holder = parseHolder(holder);
        break;
    case LockResult::Impossible:
        lock.m_state = State::Unavailable;
        break;
    }
    return lock;
}

bool LibraryLock::covers(const std::string& worksPath, FileSystem& fs) const {
    return held() && m_worksPath == fs.finalPath(worksPath);
}

void LibraryLock::release() {
    m_lock.reset();
    m_state = State::None;
    m_holder = {};
}

} // namespace katalox
