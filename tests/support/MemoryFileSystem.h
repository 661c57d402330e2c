#pragma once

#include "storage/FileSystem.h"

#include <map>
#include <optional>
#include <set>

namespace katalox {

// Files held in memory, for tests and the fuzzers. Paths are taken as given;
// the folder of a path is what precedes its last '/'.
class MemoryFileSystem : public FileSystem {
public:
    void setFile(const std::string& path, std::string bytes) { m_files[path] = std::move(bytes); }
    // The file at that path refuses to be opened for writing.
    void setWriteProtected(const std::string& path) { m_writeProtected.insert(path); }
    std::optional<std::string> file(const std::string& path) const;
    std::vector<std::string> paths() const;

    ReadResult readFile(const std::string& path, std::size_t maxSize, FileBytes& contents) override;
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override;
    bool linkBeside(const std::string& path, std::string& linkPath) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string&) override { return true; }
    bool isFile(const std::string& path) override { return m_files.count(path) != 0; }
    std::string finalPath(const std::string& path) override { return path; }
    bool isWriteProtected(const std::string& path) override {
        return isFile(path) && m_writeProtected.count(path) != 0;
    }
    std::vector<std::string> folderEntries(const std::string& folder) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    std::unique_ptr<OutputFile> createNew(const std::string& path) override;
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override;
    bool processAlive(long pid) override { return pid == kOwnPid || m_livePids.count(pid) != 0; }

    // The process id in the names of this file system's temporary files.
    static constexpr long kOwnPid = 4242;
    void setProcessAlive(long pid) { m_livePids.insert(pid); }
    // Locks cannot be taken here, as in a read-only folder.
    void setLocksImpossible(bool impossible) { m_locksImpossible = impossible; }
    // A lock taken by someone else, until released.
    void holdLock(const std::string& lockPath, std::string holder) {
        m_locks[lockPath] = std::move(holder);
    }
    void releaseLock(const std::string& lockPath) { removeLockFile(lockPath); }
    bool locked(const std::string& lockPath) const { return m_locks.count(lockPath) != 0; }
    // Someone removes the lock file, whoever holds it: a lock taken before no
    // longer keeps anyone out.
    void removeLockFile(const std::string& lockPath) {
        m_locks.erase(lockPath);
        m_lockIds.erase(lockPath);
    }
    // The lock taken through tryLock with that id is still the one in place.
    bool lockInPlace(const std::string& lockPath, std::uint64_t id) const {
        const auto it = m_lockIds.find(lockPath);
        return it != m_lockIds.end() && it->second == id;
    }
    void releaseOwnLock(const std::string& lockPath, std::uint64_t id) {
        if (lockInPlace(lockPath, id))
            removeLockFile(lockPath);
    }

private:
    std::string uniqueBeside(const std::string& path, const char* suffix);

    std::map<std::string, std::string> m_files;
    std::map<std::string, std::uint64_t> m_inodes; // a new number for every new content
    std::uint64_t m_nextInode = 1;
    std::map<std::string, std::string> m_locks;
    std::map<std::string, std::uint64_t> m_lockIds; // of locks taken here
    std::uint64_t m_nextLockId = 1;
    std::set<long> m_livePids;
    bool m_locksImpossible = false;
    std::set<std::string> m_writeProtected;
    unsigned m_counter = 0;
};

} // namespace katalox
