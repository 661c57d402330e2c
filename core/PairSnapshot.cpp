#include "core/PairSnapshot.h"

#include "core/CollectionFormat.h"
#include "core/LibraryFiles.h"
#include "core/LibraryJournal.h"
#include "core/LibraryLock.h"

#include <chrono>
#include <thread>

namespace katalox {
namespace {

// How often, 10 ms apart, a read that met a save under way is tried again
// before it gives up (5 seconds).
constexpr int kAttempts = 500;

bool hasDeadLeftovers(const std::vector<std::string>& paths, FileSystem& fs) {
    for (const std::string& folder : foldersOf(paths))
        for (const std::string& entry : fs.folderEntries(folder))
            for (const std::string& p : paths)
                if (folderOf(p) == folder)
                    if (const auto owner = leftoverOwner(entry, fileNameOf(p));
                        owner && !fs.processAlive(*owner))
                        return true;
    return false;
}

} // namespace

PairSnapshot::PairSnapshot(FileSystem& fs, const std::string& worksPath, bool lockHeld)
    : m_fs(fs), m_worksPath(worksPath), m_shelvesPath(locateShelvesFile(worksPath, fs)) {
    const std::string finalWorks = fs.finalPath(worksPath);
    const std::string journal = journalFileFor(finalWorks);
    tidy(finalWorks, lockHeld);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fs.stamp(journal)) {
            // A save under way (or a dead one we may not recover): its old pair.
            if (readThroughJournal(journal, finalWorks))
                return;
            continue;
        }
        const auto worksBefore = fs.stamp(worksPath);
        const auto shelvesBefore = fs.stamp(m_shelvesPath);
        readBoth(worksPath, m_shelvesPath);
        // No save began its renames meanwhile, and both names still lead to
        // the files read: the two belong together.
        if (!fs.stamp(journal) && fs.stamp(worksPath) == worksBefore &&
            fs.stamp(m_shelvesPath) == shelvesBefore)
            return;
    }
    m_reads[m_worksPath] = {ReadResult::ReadError, {}};
    m_reads[m_shelvesPath] = {ReadResult::ReadError, {}};
}

void PairSnapshot::tidy(const std::string& finalWorks, bool lockHeld) {
    const std::string journal = journalFileFor(finalWorks);
    const std::vector<std::string> paths{finalWorks, m_fs.finalPath(m_shelvesPath), journal};
    // A lock file with no live holder is left by a dead process too.
    if (!lockHeld && !m_fs.stamp(journal) && !m_fs.stamp(lockFileFor(finalWorks)) &&
        !hasDeadLeftovers(paths, m_fs))
        return;
    LibraryLock lock;
    if (!lockHeld) {
        lock = LibraryLock::take(finalWorks, m_fs);
        if (!lock.held())
            return; // a live writer, or a folder we cannot change: read as it is
    }
    if (recoverLibrary(finalWorks, m_fs) != Recovery::Failed)
        removeLeftovers(paths, m_fs);
}

bool PairSnapshot::readThroughJournal(const std::string& journal, const std::string& finalWorks) {
    const auto journalStamp = m_fs.stamp(journal);
    std::vector<JournalEntry> entries;
    if (readJournal(journal, m_fs, entries) != JournalRead::Complete)
        return false;
    const std::string finalShelves = m_fs.finalPath(m_shelvesPath);
    std::string oldWorks = m_worksPath, oldShelves = m_shelvesPath;
    for (const JournalEntry& e : entries) {
        if (e.path == finalWorks)
            oldWorks = e.old;
        else if (e.path == finalShelves)
            oldShelves = e.old;
    }
    const auto readOld = [this](const std::string& old, CollectionKind kind) {
        Read r;
        if (!old.empty())
            r.result = m_fs.readFile(old, maxFileSize(kind), r.bytes);
        return r;
    };
    m_reads[m_worksPath] = readOld(oldWorks, CollectionKind::Works);
    m_reads[m_shelvesPath] = readOld(oldShelves, CollectionKind::Shelves);
    // The old files' second names go only after the journal: with the journal
    // still the same, the files read were the old pair.
    return m_fs.stamp(journal) == journalStamp;
}

void PairSnapshot::readBoth(const std::string& works, const std::string& shelves) {
    Read w, s;
    w.result = m_fs.readFile(works, maxFileSize(CollectionKind::Works), w.bytes);
    s.result = m_fs.readFile(shelves, maxFileSize(CollectionKind::Shelves), s.bytes);
    m_reads[works] = std::move(w);
    m_reads[shelves] = std::move(s);
}

FileSystem::ReadResult PairSnapshot::readFile(const std::string& path, std::size_t maxSize,
                                              FileBytes& contents) {
    const auto it = m_reads.find(path);
    if (it == m_reads.end())
        return m_fs.readFile(path, maxSize, contents);
    contents = {};
    if (it->second.result != ReadResult::Ok)
        return it->second.result;
    if (it->second.bytes.size > maxSize)
        return ReadResult::TooLarge;
    contents = it->second.bytes;
    return ReadResult::Ok;
}

} // namespace katalox
