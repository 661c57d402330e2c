/*
 * Simulates a file system in maps keyed by path: m_files holds bytes, m_inodes holds a number that
 * is fresh for each created or renamed file and shared by a link, and m_locks with m_lockIds hold
 * the lock table. Output files append straight into the map entry, so written bytes are readable
 * at once and sync and close do nothing. A lock handed out by tryLock carries an id and, when
 * destroyed, removes the lock entry only while that id is still the one recorded.
 */
#include "tests/support/MemoryFileSystem.h"

namespace katalox {
namespace {

class MemoryOutputFile : public OutputFile {
public:
    explicit MemoryOutputFile(std::string& target) : m_target(target) {}
    bool write(std::string_view bytes) override {
        // Writes land in the held map entry directly, so readFile sees them before close.
        m_target.append(bytes);
        return true;
    }
    bool sync() override { return true; }
    bool close() override { return true; }

private:
    std::string& m_target;
};

} // namespace

std::optional<std::string> MemoryFileSystem::file(const std::string& path) const {
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryFileSystem::paths() const {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : m_files)
        out.push_back(path);
    return out;
}

FileSystem::ReadResult MemoryFileSystem::readFile(const std::string& path, std::size_t maxSize,
                                                  FileBytes& contents) {
    contents = {};
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return ReadResult::CannotOpen;
    // A file exactly maxSize bytes long is read; with maxSize 10, a file of 11 bytes gives
    // TooLarge and leaves contents empty.
    if (it->second.size() > maxSize)
        return ReadResult::TooLarge;
    contents = FileBytes::copyOf(it->second);
    return ReadResult::Ok;
}

// The counter is never reset, and a name already in m_files is skipped by taking the next number.
std::string MemoryFileSystem::uniqueBeside(const std::string& path, const char* suffix) {
    std::string name;
    do
        name = besideName(path, kOwnPid, ++m_counter, 0, suffix);
    while (m_files.count(name));
    return name;
}

std::unique_ptr<OutputFile> MemoryFileSystem::createTemporary(const std::string& target,
                                                              std::string& tempPath) {
    tempPath = uniqueBeside(target, ".tmp");
    m_inodes[tempPath] = m_nextInode++;
    // std::map keeps references to its values valid until the entry is erased.
    return std::make_unique<MemoryOutputFile>(m_files[tempPath]);
}

bool MemoryFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return false;
    linkPath = uniqueBeside(path, ".bak");
    // The link gets its own copy of the bytes but the source's inode number, so stamp shows both
    // names as one file.
    m_files[linkPath] = it->second;
    m_inodes[linkPath] = m_inodes[path];
    return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return false;
    // Renaming a name onto itself keeps its bytes and its inode.
    if (from == to)
        return true;
    std::string bytes = std::move(it->second);
    m_files.erase(it);
    // An existing file at `to` is replaced, as a POSIX rename does.
    m_files[to] = std::move(bytes);
    // A rename changes the file's change time: a new stamp.
    m_inodes.erase(from);
    m_inodes[to] = m_nextInode++;
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
    m_inodes.erase(path);
    return m_files.erase(path) != 0;
}

std::vector<std::string> MemoryFileSystem::folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : m_files)
        if (folderOf(path) == folder)
            names.push_back(fileNameOf(path));
    return names;
}

std::optional<FileStamp> MemoryFileSystem::stamp(const std::string& path) {
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    FileStamp s;
    s.regular = true;
    s.inode = m_inodes[path];
    s.size = it->second.size();
    return s;
}

std::unique_ptr<OutputFile> MemoryFileSystem::createNew(const std::string& path) {
    if (m_files.count(path))
        return nullptr;
    m_inodes[path] = m_nextInode++;
    return std::make_unique<MemoryOutputFile>(m_files[path]);
}

namespace {
class MemoryLock : public FileLock {
public:
    MemoryLock(MemoryFileSystem& fs, std::string path, std::uint64_t id)
        : m_fs(fs), m_path(std::move(path)), m_id(id) {}
    // releaseOwnLock compares ids, so a lock whose file was removed and then taken anew does not
    // release the newcomer's lock when destroyed.
    ~MemoryLock() override { m_fs.releaseOwnLock(m_path, m_id); }
    bool inPlace() const override { return m_fs.lockInPlace(m_path, m_id); }

private:
    MemoryFileSystem& m_fs;
    std::string m_path;
    std::uint64_t m_id;
};
} // namespace

LockResult MemoryFileSystem::tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                                     std::string& holder) {
    lock.reset();
    holder.clear();
    if (m_locksImpossible)
        return LockResult::Impossible;
    if (const auto it = m_locks.find(lockPath); it != m_locks.end()) {
        holder = it->second;
        return LockResult::Busy;
    }
    // The holder text names this file system and kOwnPid; locks placed by holdLock get no id, so
    // lockInPlace is false for them.
    m_locks[lockPath] = "memory\n" + std::to_string(kOwnPid) + "\n";
    const std::uint64_t id = m_nextLockId++;
    m_lockIds[lockPath] = id;
    lock = std::make_unique<MemoryLock>(*this, lockPath, id);
    return LockResult::Taken;
}

} // namespace katalox
