#pragma once

#include "storage/FileSystem.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace katalox {

class PowerCutOutputFile;

// What a disk holds: names and the bytes of the files they lead to. Names
// that are hard links of one file share its number.
struct DiskImage {
    std::map<std::string, std::uint64_t> names;
    std::map<std::uint64_t, std::string> files;

    std::optional<std::string> bytesAt(const std::string& path) const;
    // A text that tells two images apart: the names, which of them share a
    // file, and the bytes.
    std::string key() const;
};

// How many states of the disk one moment may give.
struct PowerCutBounds {
    // Above this many subsets of the folder changes not yet on the disk, a
    // moment gives every prefix, every set with one change dropped and a
    // fixed sample of the rest instead of all of them.
    std::size_t maxSubsets = 256;
};

// Files in memory that keep apart what a running program sees and what is on
// the disk, so a test can cut the power at any moment of a save and look at
// every disk the cut could leave behind.
//
// The model is POSIX with nothing promised beyond it: bytes written reach
// the disk only through the file's own sync(); an entry of a folder made,
// renamed, linked or removed reaches it only through syncFolder() of that
// folder (a file's sync does not carry its name). Until then a power cut
// keeps or drops each such folder change independently, and keeps, loses or
// cuts short (to one byte, or half) the file's unflushed bytes. Files are only
// ever appended to.
//
// Every change is recorded; after each one the moment is kept, so the states
// of every moment can be built once the save has run.
class PowerCutFileSystem : public FileSystem {
public:
    // Holds `disk`, all of it on the disk, as after a restart. `pid` is the
    // process id of the program running on it: it names its temporary files,
    // and a file named for any other process counts as a dead one's.
    explicit PowerCutFileSystem(const DiskImage& disk = {}, long pid = 1);

    // Adds a file that is on the disk already.
    void setFile(const std::string& path, const std::string& bytes);
    // Everything so far counts as on the disk, and the record starts anew.
    void settle();
    // Hard links cannot be made here (the save then copies).
    void setLinksImpossible(bool impossible) { m_linksImpossible = impossible; }

    // What the running program sees.
    std::optional<std::string> file(const std::string& path) const;
    DiskImage current() const;
    // The changes recorded since the start or settle(), one line each
    // ("rename /lib/.A.1-1-0.tmp /lib/A", "sync folder /lib").
    const std::vector<std::string>& record() const { return m_record; }
    // The moments a power cut can come: 0 before the first change recorded,
    // n after the n-th.
    std::size_t moments() const { return m_moments.size(); }
    // Every disk a power cut at that moment can leave (within `bounds`), with
    // repeats where different choices end alike.
    std::vector<DiskImage> statesAt(std::size_t moment, const PowerCutBounds& bounds = {}) const;

    ReadResult readFile(const std::string& path, std::size_t maxSize, FileBytes& contents) override;
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override;
    bool linkBeside(const std::string& path, std::string& linkPath) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder) override;
    bool isFile(const std::string& path) override { return m_names.count(path) != 0; }
    bool isWriteProtected(const std::string&) override { return false; }
    std::string finalPath(const std::string& path) override { return path; }
    std::vector<std::string> folderEntries(const std::string& folder) override;
    std::optional<FileStamp> stamp(const std::string& path) override;
    std::unique_ptr<OutputFile> createNew(const std::string& path) override;
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override;
    bool processAlive(long pid) override { return pid == m_pid; }

    // For the locks this one hands out.
    void releaseLock(const std::string& lockPath) { m_locks.erase(lockPath); }

private:
    friend class PowerCutOutputFile;
    // A change of folder entries: `to` now names `file`; `from`, when set, no
    // longer does (a rename or a removal; a removal has no `to`).
    struct Change {
        std::string from, to;
        std::uint64_t file = 0;
        std::set<std::string> unsynced; // folders whose flush it still waits for
    };
    struct Sizes {
        std::size_t synced = 0, written = 0;
    };
    struct Moment {
        std::map<std::string, std::uint64_t> onDisk; // names on the disk
        std::vector<Change> pending;                 // in the order made
        std::map<std::uint64_t, Sizes> sizes;
    };

    std::string uniqueBeside(const std::string& path, const char* suffix);
    std::uint64_t newFile();
    void change(Change c, const std::string& line);
    void keepMoment(const std::string& line);
    void append(std::uint64_t file, std::string_view bytes);
    void syncFile(std::uint64_t file);
    static void apply(const Change& c, std::map<std::string, std::uint64_t>& names);

    std::map<std::string, std::uint64_t> m_names;  // what the program sees
    std::map<std::string, std::uint64_t> m_onDisk; // the folder entries on the disk
    std::vector<Change> m_pending;
    std::map<std::uint64_t, std::string> m_bytes; // all bytes written, flushed or not
    std::map<std::uint64_t, Sizes> m_sizes;
    std::map<std::uint64_t, std::int64_t> m_changed; // a stamp's change time
    std::uint64_t m_nextFile = 1;
    std::int64_t m_clock = 0;
    std::vector<std::string> m_record;
    std::vector<Moment> m_moments;
    std::set<std::string> m_locks;
    long m_pid;
    unsigned m_counter = 0;
    bool m_linksImpossible = false;
};

} // namespace katalox
