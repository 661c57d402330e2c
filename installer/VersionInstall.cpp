/*
 * Installs one file by copying the source into a hidden temporary file in the destination folder.
 * The copy gets the source's mode and times, is synced, and is then renamed over the destination.
 * Each failed system call's errno becomes an InstallFlags bit. FileHandle and TempFile close the
 * descriptors and remove the temporary file on every early return. guarded lets the fault hook
 * fail any step with a chosen errno before the real call runs. findFile names the target folder as
 * the current folder only when an entry of that name already exists there.
 */
#include "installer/VersionInstall.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace katalox::installer {
namespace {

// Bytes per read: a 150 KiB source is copied in reads of 64, 64 and 22 KiB, and a fourth read
// returning 0 ends the loop.
constexpr std::size_t kChunk = 64 * 1024;

// Owns one descriptor, with -1 meaning none, and closes it on destruction unless close or reset
// already did.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : m_fd(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now; false (errno set) when the close reported an error.
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        // m_fd is cleared before closing, so the destructor never closes the same number again
        // even when this close fails.
        return fd < 0 || ::close(fd) == 0;
    }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Seconds decide first, then nanoseconds; equal times give false, so an installed copy with the
// source's exact time is not counted as newer.
bool newerThan(const struct stat& a, const struct stat& b) {
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec)
        return a.st_mtim.tv_sec > b.st_mtim.tv_sec;
    return a.st_mtim.tv_nsec > b.st_mtim.tv_nsec;
}

// Runs a system call unless the fault hook fails it; errno tells why it failed.
template <class Call> auto guarded(int injected, Call call) -> decltype(call()) {
    // A nonzero injected value skips the call and returns -1 with errno set, just as a failing
    // system call would.
    if (injected != 0) {
        errno = injected;
        return -1;
    }
    return call();
}

// Everything written to the temporary file, and the file itself removed
// again unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(std::string pathTemplate) : m_path(std::move(pathTemplate)) {}
    ~TempFile() { discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool create(int injected) {
        // mkostemp rewrites the trailing XXXXXX in its argument, so the template is copied into a
        // writable, NUL-terminated buffer first.
        std::vector<char> name(m_path.begin(), m_path.end());
        name.push_back('\0');
        const int fd = guarded(injected, [&] { return ::mkostemp(name.data(), O_CLOEXEC); });
        if (fd < 0)
            return false;
        // m_path takes the generated name, so rename and discard act on the file that was really
        // made.
        m_path.assign(name.data());
        m_handle = std::make_unique<FileHandle>(fd);
        // Set only after creation succeeds, so after a failed create discard finds nothing to
        // unlink.
        m_exists = true;
        return true;
    }
    // Valid only after create returned true, since m_handle is set there.
    int fd() const { return m_handle->get(); }
    bool close() { return m_handle->close(); }
    const std::string& path() const { return m_path; }
    // After a successful rename the path names the installed file, so discard must no longer
    // unlink it.
    void renamed() { m_exists = false; }
    // False when the file is still there afterwards.
    bool discard() {
        if (m_handle)
            m_handle->reset();
        if (!m_exists)
            return true;
        m_exists = false;
        // m_exists is cleared first, so a second discard (the destructor after an explicit call)
        // does nothing. A file that is already gone (ENOENT) counts as removed.
        return ::unlink(m_path.c_str()) == 0 || errno == ENOENT;
    }

private:
    std::string m_path;
    std::unique_ptr<FileHandle> m_handle;
    bool m_exists = false;
};

} // namespace

// EDQUOT and EFBIG count as out of space together with ENOSPC. Any other errno gives the caller's
// fallback, e.g. EIO during a write gives CannotCreate.
InstallFlags flagForError(int error, InstallFlags fallback) {
    switch (error) {
    case EROFS:
        return flag::WriteProt;
    case EACCES:
    case EPERM:
        return flag::AccessViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return flag::OutOfSpace;
    case ENOMEM:
        return flag::OutOfMemory;
    case ETXTBSY:
    case EBUSY:
        return flag::FileInUse;
    default:
        return fallback;
    }
}

// ("/opt/k", "a.dll") and ("/opt/k/", "a.dll") both give "/opt/k/a.dll"; an empty dir gives the
// bare name.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || dir.back() == '/')
        return dir + name;
    return dir + '/' + name;
}

// lstat counts a symbolic link as an installed copy even when its target is missing. result stays
// 0, and destDir is always targetDir.
FoundFile FileVersionService::findFile(const std::string& fileName, const std::string& targetDir) {
    FoundFile found;
    found.destDir = targetDir;
    struct stat st {};
    if (::lstat(joinPath(targetDir, fileName).c_str(), &st) == 0)
        found.currentDir = targetDir;
    return found;
}

InstallFlags FileVersionService::installFile(const std::string& fileName,
                                             const std::string& sourceDir,
                                             const std::string& destDir,
                                             const std::string& currentDir) {
    const std::string source = joinPath(sourceDir, fileName);
    const std::string destination = joinPath(destDir, fileName);

    struct stat src {};
    // stat follows links, so a link to a regular file is copied as that file's contents.
    if (guarded(fault(Step::StatSource), [&] { return ::stat(source.c_str(), &src); }) != 0)
        return flag::CannotReadSource;
    if (S_ISDIR(src.st_mode))
        return 0;
    // Devices, pipes and sockets are refused as unreadable sources.
    if (!S_ISREG(src.st_mode))
        return flag::CannotReadSource;

    if (!currentDir.empty()) {
        struct stat dst {};
        const std::string installed = joinPath(currentDir, fileName);
        if (guarded(fault(Step::StatDestination),
                    [&] { return ::stat(installed.c_str(), &dst); }) != 0) {
            // A missing installed copy is no error, and the install goes on.
            if (errno != ENOENT)
                return flag::CannotReadDestination;
        } else if (!S_ISREG(dst.st_mode)) {
            return flag::DiffType;
        } else if (newerThan(dst, src)) {
            // The newer installed copy is kept untouched; equal times fall through and reinstall.
            return flag::SrcOld;
        }
    }

    FileHandle in(guarded(fault(Step::OpenSource),
                          [&] { return ::open(source.c_str(), O_RDONLY | O_CLOEXEC); }));
    if (!in.valid())
        return flag::CannotReadSource;

    // The temporary file sits in the destination folder, because rename only works within one file
    // system. The leading dot hides it, e.g. ".app.dll.AbC123".
    TempFile temp(joinPath(destDir, "." + fileName + ".XXXXXX"));
    InstallFlags flags = 0;
    if (!temp.create(fault(Step::CreateTemp)))
        return flagForError(errno, flag::CannotCreate);

    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t got = guarded(fault(Step::Read),
                                    [&] { return ::read(in.get(), buffer.data(), buffer.size()); });
        // An interrupted read is retried; any other read error ends the copy with
        // CannotReadSource.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            flags = flag::CannotReadSource;
            break;
        }
        if (got == 0)
            break;
        std::size_t done = 0;
        const auto size = static_cast<std::size_t>(got);
        // write may take fewer bytes than asked, so this loops until the whole chunk is out: 65536
        // read, 40000 written, then the remaining 25536.
        while (done < size) {
            const ssize_t put = guarded(fault(Step::Write), [&] {
                return ::write(temp.fd(), buffer.data() + done, size - done);
            });
            if (put < 0 && errno == EINTR)
                continue;
            // A write of zero bytes has no errno and is treated as ENOSPC, which gives OutOfSpace.
            if (put <= 0) {
                flags = flagForError(put < 0 ? errno : ENOSPC, flag::CannotCreate);
                break;
            }
            done += static_cast<std::size_t>(put);
        }
        // Carries the inner loop's failure out of the read loop.
        if (flags != 0)
            break;
    }

    if (flags == 0) {
        const struct timespec times[2] = {src.st_atim, src.st_mtim};
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits
        // of st_mode.
        if (guarded(fault(Step::SetMode),
                    [&] { return ::fchmod(temp.fd(), src.st_mode & 07777); }) != 0)
            flags = flagForError(errno, flag::AccessViolation);
        // The source's times make a later install from the same source see
        // an equal, not a newer, installed copy.
        else if (::futimens(temp.fd(), times) != 0)
            flags = flagForError(errno, flag::AccessViolation);
    }
    // The data is synced before the rename, so the destination name never points at a partly
    // written file. A failing close counts as a failed write too.
    if (flags == 0 &&
        (guarded(fault(Step::Sync), [&] { return ::fsync(temp.fd()); }) != 0 || !temp.close()))
        flags = flagForError(errno, flag::CannotCreate);
    if (flags == 0) {
        if (guarded(fault(Step::Rename),
                    [&] { return ::rename(temp.path().c_str(), destination.c_str()); }) != 0) {
            flags = flagForError(errno, flag::CannotRename);
        } else {
            temp.renamed();
            // Syncing the folder makes the rename itself last. Failure to open or sync the folder
            // is ignored, and the install still reports 0.
            FileHandle folder(::open(destDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (folder.valid())
                ::fsync(folder.get());
            return 0;
        }
    }
    // Every failed path ends here. The temporary file is removed, and TempFile is added when it is
    // still there.
    if (!temp.discard())
        flags |= flag::TempFile;
    return flags;
}

} // namespace katalox::installer
