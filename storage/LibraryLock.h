#pragma once

#include "storage/FileSystem.h"

#include <memory>
#include <string>
#include <string_view>

namespace katalox {

// Who holds a library's lock, as far as its lock file tells.
struct LockHolder {
    std::string host; // empty when unknown; printable ASCII, escapes and "…" only
    long pid = 0;     // 0 when unknown
};

// The holder as a lock file tells it ("HOST\nPID\n"). The file may come from
// anyone: bytes outside printable ASCII in the host come back as "\xNN" and a
// host longer than any host name is cut, ending in "…" (UTF-8).
LockHolder parseLockHolder(std::string_view text);

// One writer at a time: the lock of a library, held from take() until the
// object is destroyed or released. It is a lock file beside the works file
// ("NAME.KXB-lock", holding the host and process id of its holder) locked
// with flock: the system drops the lock of a process that ends in any way,
// and the next taker takes the file over. Readers need no lock.
class LibraryLock {
public:
    enum class State {
        None,       // nothing asked yet, or released
        Held,       // ours
        Busy,       // a live process holds it: see holder()
        Unavailable // no lock can be taken in that folder (read-only); go on without
    };

    LibraryLock() = default;
    LibraryLock(LibraryLock&&) noexcept = default;
    LibraryLock& operator=(LibraryLock&&) noexcept = default;

    // Tries, without waiting, to take the lock of the library whose works
    // file is `worksPath` (links followed, as saving follows them).
    static LibraryLock take(const std::string& worksPath, FileSystem& fs);

    State state() const { return m_state; }
    bool held() const { return m_state == State::Held; }
    // True when this lock is held and belongs to the library of `worksPath`.
    bool covers(const std::string& worksPath, FileSystem& fs) const;
    // Held, and its lock file is still the one locked. A lock file removed
    // or replaced meanwhile may have let another writer in: whoever holds
    // such a lock must not overwrite what that writer saved.
    bool intact() const;
    const LockHolder& holder() const { return m_holder; }
    void release();

private:
    State m_state = State::None;
    std::string m_worksPath; // the works file the links lead to
    LockHolder m_holder;
    std::unique_ptr<FileLock> m_lock;
};

// The lock file and the journal of the library whose works file (links
// followed) is `finalWorksPath`: "NAME.KXB-lock", "NAME.KXB-journal".
std::string lockFileFor(const std::string& finalWorksPath);
std::string journalFileFor(const std::string& finalWorksPath);

} // namespace katalox
