#pragma once

#include "storage/FileSystem.h"
#include "storage/LibraryJournal.h"

#include <map>
#include <string>

namespace katalox {

// A library's two files read as one unit, for everyone who opens a pair: the
// bytes of both come from the same save, also while another program saves the
// pair (then the old pair is read through the journal) and after a writer
// died in the middle (then the pair is first rolled back, where the lock can
// be had). Leftover temporary files of dead writers are removed on the way.
//
// It is a file system that answers readFile for the two files with the bytes
// read here and passes everything else on, so the readers of the files need
// no change.
class PairSnapshot : public FileSystem {
public:
    // `lockHeld`: the caller holds the library's lock already (a window that
    // has the library open); otherwise the lock is taken only for a recovery.
    PairSnapshot(FileSystem& fs, const std::string& worksPath, bool lockHeld = false);

    // The shelves file read with the works file (locateShelvesFile).
    const std::string& shelvesPath() const { return m_shelvesPath; }
    // Why the pair was refused without being read: a journal beside it that
    // is not this library's or cannot be read (left alone). Empty otherwise.
    const std::string& problem() const { return m_problem; }

    ReadResult readFile(const std::string& path, std::size_t maxSize, FileBytes& contents) override;
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override {
        return m_fs.createTemporary(target, tempPath);
    }
    bool linkBeside(const std::string& path, std::string& linkPath) override {
        return m_fs.linkBeside(path, linkPath);
    }
    bool rename(const std::string& from, const std::string& to) override {
        return m_fs.rename(from, to);
    }
    bool remove(const std::string& path) override { return m_fs.remove(path); }
    bool syncFolder(const std::string& folder) override { return m_fs.syncFolder(folder); }
    bool isFile(const std::string& path) override { return m_fs.isFile(path); }
    bool isWriteProtected(const std::string& path) override { return m_fs.isWriteProtected(path); }
    std::string finalPath(const std::string& path) override { return m_fs.finalPath(path); }
    std::vector<std::string> folderEntries(const std::string& folder) override {
        return m_fs.folderEntries(folder);
    }
    std::optional<FileStamp> stamp(const std::string& path) override { return m_fs.stamp(path); }
    std::unique_ptr<OutputFile> createNew(const std::string& path) override {
        return m_fs.createNew(path);
    }
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override {
        return m_fs.tryLock(lockPath, lock, holder);
    }
    bool processAlive(long pid) override { return m_fs.processAlive(pid); }

private:
    struct Read {
        ReadResult result = ReadResult::CannotOpen;
        FileBytes bytes;
    };
    void tidy(const JournalScope& scope, bool lockHeld);
    void readThroughJournal(const std::vector<JournalEntry>& entries, const JournalScope& scope);
    void readBoth(const std::string& works, const std::string& shelves);
    void refuse(std::string problem);

    FileSystem& m_fs;
    std::string m_worksPath;
    std::string m_shelvesPath;
    std::map<std::string, Read> m_reads;
    std::string m_problem;
};

} // namespace katalox
