#include "storage/FileSystem.h"

#include "storage/LargeFileBuffers.h"
#include "storage/WholeFileRead.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace katalox {

std::string folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

namespace {

class PosixOutputFile : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : m_fd(fd) {}
    ~PosixOutputFile() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    bool sync() override { return ::fsync(m_fd) == 0; }
    bool close() override {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Unique enough with O_EXCL retries: process id, a running counter and the clock.
std::string uniqueBeside(std::string_view target, const char* suffix) {
    static unsigned counter = 0;
    const auto tick = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
    return besideName(target, static_cast<long>(::getpid()), ++counter, tick, suffix);
}

FileStamp stampOf(const struct stat& st) {
    FileStamp s;
    s.regular = S_ISREG(st.st_mode);
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                  static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return s;
}

// The lock of a library: a lock file with flock, which the system drops when
// the process ends however it ends, and which also keeps two descriptors of
// one process (two threads, two windows) apart.
class PosixFileLock : public FileLock {
public:
    PosixFileLock(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~PosixFileLock() override {
        // Removed while still held, so no one locks a file that is gone.
        if (inPlace())
            ::unlink(m_path.c_str());
        ::close(m_fd);
    }
    PosixFileLock(const PosixFileLock&) = delete;
    PosixFileLock& operator=(const PosixFileLock&) = delete;

    bool inPlace() const override {
        struct stat mine {
        }, named{};
        return ::fstat(m_fd, &mine) == 0 && ::lstat(m_path.c_str(), &named) == 0 &&
               mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    }

private:
    int m_fd;
    std::string m_path;
};

std::string readHolder(int fd) {
    char text[1024]; // a host name is at most 64 bytes; more is cut when shown
    const ssize_t n = ::pread(fd, text, sizeof text, 0);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

std::string pathIn(std::string_view folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    if (folder == "/")
        return "/" + std::string(name);
    return std::string(folder) + "/" + std::string(name);
}

std::string besideName(std::string_view target, long pid, unsigned count, unsigned long tick,
                       const char* suffix) {
    char tail[80];
    std::snprintf(tail, sizeof tail, ".%ld-%u-%lx%s", pid, count, tick, suffix);
    return pathIn(folderOf(target), "." + fileNameOf(target) + tail);
}

std::optional<long> leftoverOwner(std::string_view entry, std::string_view name) {
    const std::size_t head = name.size() + 2;
    if (entry.size() <= head + 4 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[head - 1] != '.')
        return std::nullopt;
    std::string_view rest = entry.substr(head);
    const std::string_view suffix = rest.substr(rest.size() - 4);
    if (suffix != ".tmp" && suffix != ".bak")
        return std::nullopt;
    rest.remove_suffix(4);
    // PID-COUNT-TICK: decimal, decimal, hexadecimal.
    long pid = 0;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && i < 10; ++i)
        pid = pid * 10 + (rest[i] - '0');
    if (i == 0 || i == rest.size() || rest[i] != '-')
        return std::nullopt;
    const std::size_t dash = rest.find('-', i + 1);
    if (dash == std::string_view::npos || dash == i + 1 || dash + 1 == rest.size())
        return std::nullopt;
    for (std::size_t k = i + 1; k < dash; ++k)
        if (rest[k] < '0' || rest[k] > '9')
            return std::nullopt;
    for (std::size_t k = dash + 1; k < rest.size(); ++k)
        if (!std::isxdigit(static_cast<unsigned char>(rest[k])))
            return std::nullopt;
    return pid;
}

FileBytes FileBytes::copyOf(std::string_view text) {
    std::shared_ptr<char[]> buffer(new char[text.size()]);
    std::copy(text.begin(), text.end(), buffer.get());
    return {std::move(buffer), text.size()};
}

namespace {

// A file read whole, handed out in pieces.
class BytesInputFile : public InputFile {
public:
    explicit BytesInputFile(FileBytes bytes) : m_bytes(std::move(bytes)) {}
    std::optional<std::size_t> read(char* into, std::size_t most) override {
        const std::size_t n = std::min(most, m_bytes.size - m_at);
        std::copy_n(m_bytes.data.get() + m_at, n, into);
        m_at += n;
        return n;
    }
    bool rewind() override {
        m_at = 0;
        return true;
    }
    std::size_t size() const override { return m_bytes.size; }

private:
    FileBytes m_bytes;
    std::size_t m_at = 0;
};

} // namespace

std::unique_ptr<InputFile> FileSystem::openToRead(const std::string& path, std::size_t maxSize,
                                                  ReadResult& result) {
    FileBytes bytes;
    result = readFile(path, maxSize, bytes);
    if (result != ReadResult::Ok)
        return nullptr;
    return std::make_unique<BytesInputFile>(std::move(bytes));
}

PosixFileSystem::PosixFileSystem() : m_buffers(std::make_shared<LargeFileBuffers>()) {}

namespace {

// A regular file opened for reading; -1 when it cannot be opened or is no
// regular file. O_NONBLOCK: a FIFO or device in the file's place must not
// hold us up; it is refused like anything that is not a regular file. The
// flag stays: reading a regular file does not wait for it.
int openRegular(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A regular file read piece by piece.
class PosixInputFile : public InputFile {
public:
    PosixInputFile(int fd, std::size_t size, std::size_t maxSize)
        : m_fd(fd), m_file(fd), m_size(size), m_maxSize(maxSize) {}
    ~PosixInputFile() override { ::close(m_fd); }
    std::optional<std::size_t> read(char* into, std::size_t most) override {
        std::size_t have = 0;
        while (have < most) {
            const long long n = readOnce(m_file, into + have, most - have, m_blocking);
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
        }
        // A file that grew past the limit while it was read is not read on.
        if ((m_read += have) > m_maxSize)
            return std::nullopt;
        return have;
    }
    bool rewind() override {
        m_read = 0;
        return m_file.rewind();
    }
    std::size_t size() const override { return m_size; }

private:
    int m_fd;
    PosixOpenFile m_file;
    std::size_t m_size, m_maxSize;
    std::size_t m_read = 0;
    bool m_blocking = false;
};

} // namespace

std::unique_ptr<InputFile> PosixFileSystem::openToRead(const std::string& path, std::size_t maxSize,
                                                       ReadResult& result) {
    struct stat st {};
    const int fd = openRegular(path, st);
    if (fd < 0) {
        result = ReadResult::CannotOpen;
        return nullptr;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxSize) {
        ::close(fd);
        result = ReadResult::TooLarge;
        return nullptr;
    }
    result = ReadResult::Ok;
    return std::make_unique<PosixInputFile>(fd, static_cast<std::size_t>(st.st_size), maxSize);
}

FileSystem::ReadResult PosixFileSystem::readFile(const std::string& path, std::size_t maxSize,
                                                 FileBytes& contents) {
    contents = {};
    struct stat st {};
    const int fd = openRegular(path, st);
    if (fd < 0)
        return ReadResult::CannotOpen;
    PosixOpenFile file(fd);
    // Not zero-filled: the read fills it.
    const ReadResult result = readWholeFile(
        file, static_cast<std::uint64_t>(st.st_size), maxSize,
        [this](std::size_t size) {
            return size >= LargeFileBuffers::kFrom ? m_buffers->take(size)
                                                   : std::shared_ptr<char[]>(new char[size]);
        },
        contents);
    ::close(fd);
    return result;
}

std::unique_ptr<OutputFile> PosixFileSystem::createTemporary(const std::string& target,
                                                             std::string& tempPath) {
    struct stat st {};
    const bool keepMode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = uniqueBeside(target, ".tmp");
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (keepMode) {
            // The old file's owner and group where we may set them (the owner
            // only as root; a group we belong to), then its mode: a change of
            // owner clears the set-id bits.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0 &&
                ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
                // Neither: the file stays ours, with the old mode below.
            }
            ::fchmod(fd, st.st_mode & 07777);
        }
        return std::make_unique<PosixOutputFile>(fd);
    }
    tempPath.clear();
    return nullptr;
}

bool PosixFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        linkPath = uniqueBeside(path, ".bak");
        if (::link(path.c_str(), linkPath.c_str()) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    linkPath.clear();
    return false;
}

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixFileSystem::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool PosixFileSystem::syncFolder(const std::string& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool PosixFileSystem::isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFileSystem::isWriteProtected(const std::string& path) {
    if (!isFile(path))
        return false;
    // Opening without O_TRUNC changes nothing in the file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}

namespace {
std::optional<std::string> resolved(const std::string& path) {
    char* full = ::realpath(path.c_str(), nullptr);
    if (!full)
        return std::nullopt;
    std::string result(full);
    std::free(full);
    return result;
}
} // namespace

std::string PosixFileSystem::finalPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // A link that leads nowhere keeps its own name: saving creates it.
        if (auto target = resolved(path))
            return *target;
    }
    // The name in its resolved folder: the file may not exist yet.
    const std::string name = fileNameOf(path);
    if (name.empty() || name == "." || name == "..")
        return path;
    const std::string folder = folderOf(path);
    const auto fullFolder = resolved(folder.empty() ? std::string(".") : folder);
    return fullFolder ? pathIn(*fullFolder, name) : path;
}

std::vector<std::string> PosixFileSystem::folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view n = e->d_name;
        if (n != "." && n != "..")
            names.emplace_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<FileStamp> PosixFileSystem::stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

std::unique_ptr<OutputFile> PosixFileSystem::createNew(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixOutputFile>(fd);
}

LockResult PosixFileSystem::tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                                    std::string& holder) {
    lock.reset();
    holder.clear();
    for (int attempt = 0; attempt < 20; ++attempt) {
        constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        bool writable = true;
        int fd = ::open(lockPath.c_str(), O_RDWR | kFlags, 0666);
        if (fd < 0 && errno == EACCES) {
            // Another user's lock file in a shared folder: flock needs no write access.
            writable = false;
            fd = ::open(lockPath.c_str(), O_RDONLY | kFlags, 0666);
        }
        if (fd < 0) {
            // A lock file we may not even read belongs to someone who keeps
            // it from us: the library is theirs. Only where no lock file can
            // be made at all (a read-only medium or folder) is there no lock.
            struct stat there {};
            if (errno == EACCES && ::lstat(lockPath.c_str(), &there) == 0 && S_ISREG(there.st_mode))
                return LockResult::Busy;
            return LockResult::Impossible;
        }
        struct stat mine {};
        if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
            ::close(fd);
            return LockResult::Impossible;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK)
                holder = readHolder(fd);
            ::close(fd);
            return error == EWOULDBLOCK ? LockResult::Busy : LockResult::Impossible;
        }
        // The holder before us may have removed the file as we opened it.
        struct stat named {};
        if (::lstat(lockPath.c_str(), &named) != 0 || named.st_dev != mine.st_dev ||
            named.st_ino != mine.st_ino) {
            ::close(fd);
            continue;
        }
        if (writable) {
            char host[256] = {};
            ::gethostname(host, sizeof host - 1);
            const std::string text =
                std::string(host) + "\n" + std::to_string(static_cast<long>(::getpid())) + "\n";
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) < 0) {
                // The holder's description only helps others name us; the lock holds.
            }
        }
        lock = std::make_unique<PosixFileLock>(fd, lockPath);
        return LockResult::Taken;
    }
    return LockResult::Impossible;
}

bool PosixFileSystem::processAlive(long pid) {
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace katalox
