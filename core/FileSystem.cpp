/*
 * Implements the file-system calls over POSIX: splitting paths, reading a whole regular file into
 * one shared buffer, and the steps of a replace-by-rename save. Those steps are an exclusively
 * created temporary beside the target, a hard-link second name for the old bytes, rename, unlink
 * and a folder fsync. Temporary and backup names come from besideName, a hidden dot-prefixed name
 * in the target's folder carrying the process id, a counter and a clock tick. Creating or linking
 * retries on EEXIST up to 100 times. PosixOutputFile owns the descriptor createTemporary opens;
 * after close() the destructor no longer closes it.
 */
#include "core/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace katalox {

// Everything before the last slash: "a/b/c" gives "a/b", "/x" gives "/" so the root is kept, and a
// bare name gives an empty string, which syncFolder and folderEntries take as the current folder.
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
    // Loops because write may take fewer bytes than asked; EINTR is retried, while any other error
    // or a zero-byte write returns false with some bytes possibly written.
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
    // The descriptor is set to -1 before closing, so the destructor never closes it a second time,
    // even when close fails.
    bool close() override {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Unique enough with O_EXCL retries: process id, a running counter and the clock.
std::string besideName(std::string_view target, const char* suffix) {
    // Shared by all calls in the process; the pre-increment keeps two names made within one clock
    // tick apart.
    static unsigned counter = 0;
    const auto tick = static_cast<unsigned long>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF);
    char tail[64];
    std::snprintf(tail, sizeof tail, ".%ld-%u-%lx%s", static_cast<long>(::getpid()), ++counter,
                  tick, suffix);
    std::string folder = folderOf(target);
    // Avoids a double slash for files in the root and adds no folder for bare names:
    // "docs/lib.kxb" with ".tmp" gives "docs/.lib.kxb.PID-N-TICK.tmp".
    if (!folder.empty() && folder != "/")
        folder += '/';
    return folder + "." + fileNameOf(target) + tail;
}

} // namespace

FileBytes FileBytes::copyOf(std::string_view text) {
    std::shared_ptr<char[]> buffer(new char[text.size()]);
    std::copy(text.begin(), text.end(), buffer.get());
    return {std::move(buffer), text.size()};
}

namespace {

// Reads up to `size` bytes; the number read, or -1 on an error.
long long readFully(int fd, char* into, std::size_t size) {
    std::size_t have = 0;
    while (have < size) {
        const ssize_t n = ::read(fd, into + have, size - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(have);
}

} // namespace

FileSystem::ReadResult PosixFileSystem::readFile(const std::string& path, std::size_t maxSize,
                                                 FileBytes& contents) {
    contents = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ReadResult::CannotOpen;
    struct stat st {};
    // Directories and other non-regular files, like a failed fstat, report CannotOpen.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ReadResult::CannotOpen;
    }
    ReadResult result = ReadResult::ReadError;
    // One buffer of the file's size, not zero-filled: the read fills it. A file
    // that grows while it is read is read again at its new size.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The size of the latest fstat, so a later attempt uses the grown size; with maxSize 1000,
        // a 1200-byte file gives TooLarge without reading.
        const auto size = static_cast<unsigned long long>(st.st_size);
        if (size > maxSize) {
            result = ReadResult::TooLarge;
            break;
        }
        std::shared_ptr<char[]> buffer(new char[static_cast<std::size_t>(size)]);
        const long long got = readFully(fd, buffer.get(), static_cast<std::size_t>(size));
        char probe;
        // One more byte is tried past the expected size: 0 means end of file and a complete read,
        // a byte means the file grew.
        const long long more = got < 0 ? -1 : readFully(fd, &probe, 1);
        if (got < 0 || more < 0)
            break;
        if (more == 0) {
            // got may be below the buffer size when the file shrank; only the bytes read count.
            contents = {std::move(buffer), static_cast<std::size_t>(got)};
            result = ReadResult::Ok;
            break;
        }
        // Re-stat and rewind for the next attempt; a file still growing after three attempts
        // leaves ReadError.
        if (::fstat(fd, &st) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
            break;
    }
    ::close(fd);
    return result;
}

std::unique_ptr<OutputFile> PosixFileSystem::createTemporary(const std::string& target,
                                                             std::string& tempPath) {
    struct stat st {};
    // An existing regular target lends its permission bits to the temporary, so the replacement
    // keeps them; otherwise it is created 0666 under the umask.
    const bool keepMode = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = besideName(target, ".tmp");
        // O_EXCL fails with EEXIST rather than open an existing file; that draws a new name, any
        // other error gives up.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        if (keepMode)
            ::fchmod(fd, st.st_mode & 07777);
        return std::make_unique<PosixOutputFile>(fd);
    }
    tempPath.clear();
    return nullptr;
}

bool PosixFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        linkPath = besideName(path, ".bak");
        // A hard link gives the existing bytes a second name without copying them.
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
    // The empty folder that folderOf gives for a bare name means the current directory.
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

std::string PosixFileSystem::finalPath(const std::string& path) {
    struct stat st {};
    // Only symbolic links are resolved; other paths, a failed lstat or a link realpath cannot
    // resolve return the path unchanged.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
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
    // Sorted byte-wise so the result does not follow readdir's order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace katalox
