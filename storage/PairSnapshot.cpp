#include "storage/PairSnapshot.h"

#include "storage/CollectionFormat.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryJournal.h"
#include "storage/LibraryLock.h"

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
    const JournalScope scope = journalScopeFor(worksPath, m_shelvesPath, fs);
    const std::string journal = journalFileFor(scope.works);
    tidy(scope, lockHeld);
    if (!m_problem.empty())
        return;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto journalBefore = fs.stamp(journal);
        std::vector<JournalEntry> entries;
        const JournalRead found = readJournal(journal, fs, entries);
        if (found == JournalRead::Unreadable ||
            (found == JournalRead::Complete && !journalScopeProblem(entries, scope, fs).empty())) {
            refuse(journalProblem(journal, scope, fs));
            if (!m_problem.empty())
                return;
            continue; // changed as we looked: look again
        }
        if (found == JournalRead::Complete) {
            // A save under way, or a dead one we may not recover: its old pair.
            // The old files' second names go only after the journal, and each
            // save's journal names copies of its own: with the same journal
            // there still, the files read were that save's old pair. Its stamp
            // would not tell: the journal may have come after the first look
            // and gone again, or the next save's journal have its inode.
            readThroughJournal(entries, scope);
            std::vector<JournalEntry> again;
            if (readJournal(journal, fs, again) == JournalRead::Complete && again == entries)
                return;
            continue;
        }
        // No journal, or one cut short: no rename has happened, the pair is
        // read as it is.
        const auto worksBefore = fs.stamp(worksPath);
        const auto shelvesBefore = fs.stamp(m_shelvesPath);
        readBoth(worksPath, m_shelvesPath);
        // No save began its renames meanwhile, and both names still lead to
        // the files read: the two belong together.
        if (fs.stamp(journal) == journalBefore && fs.stamp(worksPath) == worksBefore &&
            fs.stamp(m_shelvesPath) == shelvesBefore)
            return;
    }
    m_reads[m_worksPath] = {ReadResult::ReadError, {}};
    m_reads[m_shelvesPath] = {ReadResult::ReadError, {}};
}

void PairSnapshot::refuse(std::string problem) {
    m_problem = std::move(problem);
    m_reads[m_worksPath] = {ReadResult::CannotOpen, {}};
    m_reads[m_shelvesPath] = {ReadResult::CannotOpen, {}};
}

void PairSnapshot::tidy(const JournalScope& scope, bool lockHeld) {
    const std::string journal = journalFileFor(scope.works);
    std::vector<std::string> paths{scope.works, scope.shelves.front(), journal};
    // A lock file with no live holder is left by a dead process too.
    if (!lockHeld && !m_fs.stamp(journal) && !m_fs.stamp(lockFileFor(scope.works)) &&
        !hasDeadLeftovers(paths, m_fs))
        return;
    LibraryLock lock;
    if (!lockHeld) {
        lock = LibraryLock::take(scope.works, m_fs);
        if (!lock.held())
            return; // a live writer, or a folder we cannot change: read as it is
    }
    std::string problem;
    switch (recoverLibrary(scope, m_fs, &problem)) {
    case Recovery::Refused:
        refuse(std::move(problem));
        break;
    case Recovery::Failed:
        break;
    case Recovery::Nothing:
    case Recovery::RolledBack:
        removeLeftovers(paths, m_fs);
        break;
    }
}

void PairSnapshot::readThroughJournal(const std::vector<JournalEntry>& entries,
                                      const JournalScope& scope) {
    std::string oldWorks = m_worksPath, oldShelves = m_shelvesPath;
    for (const JournalEntry& e : entries) {
        // The entries are within the scope: the works file, else the shelves.
        if (samePlace(e.path, scope.works, m_fs))
            oldWorks = e.old;
        else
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
