#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace katalox {

// The whole contents of a file in one buffer of exactly their size. The
// buffer is shared: collections read from it keep their entries in it.
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
    // A buffer holding a copy of the text (for files kept in memory).
    static FileBytes copyOf(std::string_view text);
};

// A file being written. Bytes reach the disk only after sync().
class OutputFile {
public:
    virtual ~OutputFile() = default;
    [[nodiscard]] virtual bool write(std::string_view bytes) = 0;
    // Flushes the file's data to the disk (fsync).
    [[nodiscard]] virtual bool sync() = 0;
    [[nodiscard]] virtual bool close() = 0;
};

// A file read from its start piece by piece.
class InputFile {
public:
    virtual ~InputFile() = default;
    // Reads the next bytes, at most `most`, into `into`: how many (0 at the
    // end), or nothing on a read error.
    [[nodiscard]] virtual std::optional<std::size_t> read(char* into, std::size_t most) = 0;
    // Goes back to the first byte.
    [[nodiscard]] virtual bool rewind() = 0;
    // The size of the file when it was opened.
    virtual std::size_t size() const = 0;
};

// What tells one file from another: a name that still shows the same stamp
// still leads to the same file, unchanged by a rename.
struct FileStamp {
    bool regular = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changedNs = 0; // the inode's change time
    bool operator==(const FileStamp&) const = default;
};

// A lock on a file, held until the object is destroyed.
class FileLock {
public:
    virtual ~FileLock() = default;
    // Whether the lock file at the lock's name is still the one locked: a
    // lock file removed or replaced by someone else no longer keeps a second
    // writer out.
    virtual bool inPlace() const = 0;
};

enum class LockResult {
    Taken,     // the lock is ours
    Busy,      // a live process holds it
    Impossible // no lock file can be made or locked here (read-only folder or medium)
};

// The file services the library files need. Saving and loading go through this
// interface only, so tests can make any single step fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    enum class ReadResult { Ok, CannotOpen, TooLarge, ReadError };
    // Reads a whole regular file, refusing one longer than maxSize bytes.
    [[nodiscard]] virtual ReadResult readFile(const std::string& path, std::size_t maxSize,
                                              FileBytes& contents) = 0;
    // Opens a regular file to read it piece by piece, refusing one longer than
    // maxSize bytes; nothing unless `result` is Ok. This one reads the whole
    // file with readFile and hands it out in pieces.
    [[nodiscard]] virtual std::unique_ptr<InputFile>
    openToRead(const std::string& path, std::size_t maxSize, ReadResult& result);
    // Creates a new empty file in the folder of `target`, with a name no other
    // file has, and the permissions of `target` when it exists.
    [[nodiscard]] virtual std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                                      std::string& tempPath) = 0;
    // Gives the existing file a second name in its folder (a hard link).
    [[nodiscard]] virtual bool linkBeside(const std::string& path, std::string& linkPath) = 0;
    // Replaces `to` atomically.
    [[nodiscard]] virtual bool rename(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual bool remove(const std::string& path) = 0;
    // Flushes the folder's entries (the renames in it) to the disk.
    [[nodiscard]] virtual bool syncFolder(const std::string& folder) = 0;
    [[nodiscard]] virtual bool isFile(const std::string& path) = 0;
    // True when a file of that name exists and refuses to be opened for
    // writing: a save must leave such a file alone.
    [[nodiscard]] virtual bool isWriteProtected(const std::string& path) = 0;
    // The file a path leads to, as one absolute name without links where the
    // folder can be resolved (so two spellings of one file give one name); the
    // path itself otherwise. Saving replaces that file.
    virtual std::string finalPath(const std::string& path) = 0;
    // Names (without folder) of the entries of a folder, sorted bytewise.
    virtual std::vector<std::string> folderEntries(const std::string& folder) = 0;

    // The stamp of the file a path leads to; none when nothing is there.
    virtual std::optional<FileStamp> stamp(const std::string& path) = 0;
    // Creates a file that must not exist yet (no link followed).
    virtual std::unique_ptr<OutputFile> createNew(const std::string& path) = 0;
    // Takes the lock of `lockPath` without waiting. Busy gives the holder's
    // own description (host and process) in `holder` where it left one; a
    // lock file that exists but may not be opened is another user's, so busy
    // too (with no description). A lock of a process that has ended is free:
    // the system drops it.
    virtual LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                               std::string& holder) = 0;
    // Whether a process of that id runs on this machine.
    virtual bool processAlive(long pid) = 0;
};

// The folder part of a path: "" for a bare name, "/" for a file in the root.
std::string folderOf(std::string_view path);
// The name after the last '/'.
std::string fileNameOf(std::string_view path);
// A folder and a name joined ("" is the current folder).
std::string pathIn(std::string_view folder, std::string_view name);

// Temporary and backup files beside a library file are named
// ".NAME.PID-COUNT-TICK.tmp" (or ".bak"): hidden, and telling which process
// made them. besideName makes such a name; leftoverOwner gives the process id
// when `entry` (a name without folder) is one of them for the file NAME.
std::string besideName(std::string_view target, long pid, unsigned count, unsigned long tick,
                       const char* suffix);
std::optional<long> leftoverOwner(std::string_view entry, std::string_view name);

// The buffers of large files read, with the pages of one released buffer
// kept for the next read (LargeFileBuffers.h).
class LargeFileBuffers;

// The real thing, on POSIX calls.
class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem();

    ReadResult readFile(const std::string& path, std::size_t maxSize, FileBytes& contents) override;
    // Holds one piece of the file at a time, never all of it.
    std::unique_ptr<InputFile> openToRead(const std::string& path, std::size_t maxSize,
                                          ReadResult& result) override;
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override;
    bool linkBeside(const std::string& path, std::string& linkPath) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder) override;
    bool isFile(const std::string& path) override;
    bool isWriteProtected(const std::string& path) override;
    std::string finalPath(const std::string& path) override;
    std::vector<std::string> folderEntries(const std::string& folder) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    std::unique_ptr<OutputFile> createNew(const std::string& path) override;
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override;
    bool processAlive(long pid) override;

private:
    std::shared_ptr<LargeFileBuffers> m_buffers;
};

} // namespace katalox
