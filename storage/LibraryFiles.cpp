#include "storage/LibraryFiles.h"

#include "core/CaseFold.h"
#include "storage/LibraryJournal.h"
#include "storage/LibraryLock.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace katalox {
namespace {

// Bytes handed to the file per write call.
constexpr std::size_t kWriteChunk = 64 * 1024;

struct Target {
    std::string path;
    const PackedCollection* collection = nullptr; // written in pieces, never whole
    LibraryFile file;
    std::string temp;   // the new content, until renamed over path
    std::string backup; // a second name of the old file, until the save is done
    bool hadOld = false;
    bool committed = false;
};

// Hands the bytes of a file to `put` piece by piece; false when `put` refused one.
using Content = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// Writes the content into a new file beside `besidePath`; the file is flushed
// and closed. On failure the file is removed and tempPath cleared.
bool writeTemporary(FileSystem& fs, const std::string& besidePath, const Content& content,
                    std::string& tempPath) {
    auto file = fs.createTemporary(besidePath, tempPath);
    if (!file) {
        tempPath.clear();
        return false;
    }
    bool ok = content([&file](std::string_view piece) { return file->write(piece); });
    ok = ok && file->sync();
    ok = file->close() && ok;
    if (!ok) {
        // The write has failed already; a temporary file that will not go
        // away changes nothing of that.
        static_cast<void>(fs.remove(tempPath));
        tempPath.clear();
    }
    return ok;
}

// Keeps the old file reachable under a second name, so a later step can put it
// back: a hard link, or a flushed copy where links are not possible.
bool keepOld(FileSystem& fs, Target& t, CollectionKind kind) {
    if (!fs.isFile(t.path))
        return true;
    t.hadOld = true;
    if (fs.linkBeside(t.path, t.backup))
        return true;
    FileBytes old;
    // An old file too large for a library file is still kept byte for byte.
    if (fs.readFile(t.path, maxFileSize(kind) * 4, old) != FileSystem::ReadResult::Ok)
        return false;
    return writeTemporary(
        fs, t.path,
        [&old](const std::function<bool(std::string_view)>& put) {
            bool ok = true;
            for (std::size_t at = 0; ok && at < old.size; at += kWriteChunk)
                ok = put(old.view().substr(at, kWriteChunk));
            return ok;
        },
        t.backup);
}

// Puts the old files back in place of the renamed new ones, last first; false
// when one could not be put back.
bool undo(FileSystem& fs, std::vector<Target>& targets) {
    bool ok = true;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        Target& t = *it;
        if (!t.committed)
            continue;
        if (t.hadOld ? fs.rename(t.backup, t.path) : fs.remove(t.path)) {
            t.backup.clear();
            t.committed = false;
        } else {
            ok = false;
        }
    }
    return ok;
}

// Removes the new files that were not renamed and the old files' second
// names, except those an undo still needs (`keepBackups`, or a failed save
// whose new file could not be taken back).
void removeOwnFiles(FileSystem& fs, std::vector<Target>& targets, bool failed, bool keepBackups) {
    for (Target& t : targets) {
        // Leftovers only: the result of the save is decided before.
        if (!t.temp.empty())
            static_cast<void>(fs.remove(t.temp));
        if (!t.backup.empty() && !keepBackups && !(failed && t.committed))
            static_cast<void>(fs.remove(t.backup));
        t.temp.clear();
    }
}

std::vector<std::string> foldersOf(const std::vector<Target>& targets, const std::string& journal) {
    std::vector<std::string> paths;
    for (const Target& t : targets)
        paths.push_back(t.path);
    paths.push_back(journal);
    return katalox::foldersOf(paths);
}

// Writes and flushes the journal of the renames to come.
bool writeJournal(FileSystem& fs, const std::string& journal, const std::vector<Target>& targets) {
    std::vector<JournalEntry> entries;
    for (const Target& t : targets)
        entries.push_back({t.path, t.hadOld ? t.backup : std::string(), t.temp});
    auto file = fs.createNew(journal);
    if (!file)
        return false;
    bool ok = file->write(journalText(entries, journal)) && file->sync();
    ok = file->close() && ok;
    if (!ok)
        static_cast<void>(fs.remove(journal)); // best effort: the save fails either way
    return ok;
}

// Writes every target, replacing the old files in the order of `targets`;
// returns the file whose step failed, or None. The targets are committed as
// one unit: the journal records them before the first rename and is removed
// when all renames are on the disk, so a crash at any moment leaves a pair
// that the next opener rolls back (LibraryJournal).
LibraryFile commitFiles(FileSystem& fs, std::vector<Target>& targets, CollectionKind kinds[],
                        const std::string& journal) {
    LibraryFile failed = LibraryFile::None;
    for (Target& t : targets) {
        // Nothing but a regular file is replaced (no FIFO, device or folder).
        const auto old = fs.stamp(t.path);
        // A write-protected file would otherwise be replaced by the rename.
        if ((old && !old->regular) || fs.isWriteProtected(t.path) ||
            !writeTemporary(
                fs, t.path,
                [&t](const std::function<bool(std::string_view)>& put) {
                    return writeCollectionInPieces(t.collection, kWriteChunk, put);
                },
                t.temp)) {
            failed = t.file;
            break;
        }
    }
    for (std::size_t i = 0; failed == LibraryFile::None && i < targets.size(); ++i)
        if (!keepOld(fs, targets[i], kinds[i]))
            failed = targets[i].file;
    const std::vector<std::string> folders = foldersOf(targets, journal);
    bool journalWritten = false;
    if (failed == LibraryFile::None) {
        // The journal, the new files and the old files' second names are on
        // the disk before anything is renamed.
        journalWritten = writeJournal(fs, journal, targets);
        if (!journalWritten)
            failed = LibraryFile::Journal;
        else if (!syncFolders(folders, fs))
            failed = targets.front().file;
    }
    for (Target& t : targets) {
        if (failed != LibraryFile::None)
            break;
        if (!fs.rename(t.temp, t.path)) {
            failed = t.file;
            break;
        }
        t.temp.clear();
        t.committed = true;
    }
    // The renames on the disk, then the journal gone and that on the disk too.
    if (failed == LibraryFile::None) {
        if (!syncFolders(folders, fs))
            failed = targets.front().file;
        else if (journalWritten && (!fs.remove(journal) || !fs.syncFolder(folderOf(journal))))
            failed = LibraryFile::Journal;
        journalWritten = journalWritten && fs.stamp(journal).has_value();
    }
    bool journalLeft = journalWritten && failed != LibraryFile::None;
    if (failed != LibraryFile::None) {
        // The undo is on the disk before the journal that would redo it goes;
        // where the undo fails, the journal and the old files' second names
        // stay for the next opener.
        if (undo(fs, targets) && syncFolders(folders, fs) && journalWritten && fs.remove(journal) &&
            fs.syncFolder(folderOf(journal)))
            journalLeft = false;
    }
    removeOwnFiles(fs, targets, failed != LibraryFile::None, journalLeft);
    return failed;
}

LibrarySaveResult saveResult(LibraryFile failed) {
    LibrarySaveResult result;
    result.ok = failed == LibraryFile::None;
    result.failed = failed;
    return result;
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::string readFailureReason(FileSystem::ReadResult result, CollectionKind kind) {
    switch (result) {
    case FileSystem::ReadResult::Ok:
        break;
    case FileSystem::ReadResult::CannotOpen:
        return "cannot be opened";
    case FileSystem::ReadResult::TooLarge:
        return "larger than any " +
               std::string(kind == CollectionKind::Works ? "works" : "shelves") + " file (" +
               std::to_string(maxFileSize(kind)) + " bytes)";
    case FileSystem::ReadResult::ReadError:
        return "read error";
    }
    return {};
}

LibraryFileRead readLibraryFile(const std::string& path, CollectionKind kind, FileSystem& fs) {
    LibraryFileRead result;
    FileBytes bytes;
    if (const auto read = fs.readFile(path, maxFileSize(kind), bytes);
        read != FileSystem::ReadResult::Ok) {
        result.reason = readFailureReason(read, kind);
        return result;
    }
    CollectionImage image;
    if (!readCollection(bytes.view(), kind, image,
                        [&result](const std::string& what) { result.reason = what; })) {
        if (result.reason.empty())
            result.reason = "damaged";
        return result;
    }
    // The collection keeps its entries in the bytes read: no copy each.
    if (image.present)
        result.collection = buildCollection(std::move(image), std::move(bytes.data));
    result.ok = true;
    return result;
}

LoadResult loadCatalogue(Catalogue& catalogue, const std::string& path, FileSystem& fs) {
    catalogue.releaseCatalogue();
    LibraryFileRead read = readLibraryFile(path, CollectionKind::Works, fs);
    if (read.ok && read.collection)
        catalogue.adopt(std::move(read.collection));
    return {read.ok, std::move(read.reason)};
}

LoadResult loadShelves(ShelfList& shelves, const std::string& path, FileSystem& fs) {
    shelves.releaseShelfList();
    LibraryFileRead read = readLibraryFile(path, CollectionKind::Shelves, fs);
    if (read.ok && read.collection)
        shelves.adopt(std::move(read.collection));
    return {read.ok, std::move(read.reason)};
}

LibrarySaveResult saveLibraryFiles(const Library& library, const std::string& worksPath,
                                   const std::string& shelvesPath, FileSystem& fs,
                                   const LibraryLock* held) {
    // A file reached through a link is replaced where the link leads, so the
    // link stays and the library is saved where it really is.
    const std::string works = fs.finalPath(worksPath);
    const std::string shelves = fs.finalPath(shelvesPath);
    if (works == shelves)
        return saveResult(LibraryFile::Works);
    LibraryLock own;
    const bool locked = held && held->covers(works, fs);
    if (locked && !held->intact()) {
        LibrarySaveResult lost = saveResult(LibraryFile::Works);
        lost.lockLost = true;
        return lost;
    }
    if (!locked) {
        own = LibraryLock::take(works, fs);
        if (own.state() == LibraryLock::State::Busy) {
            LibrarySaveResult busy = saveResult(LibraryFile::Works);
            busy.locked = true;
            busy.holder = own.holder();
            return busy;
        }
    }
    const std::string journal = journalFileFor(works);
    if (locked || own.held()) {
        // Whatever a dead writer left is put right first.
        LibrarySaveResult refused = saveResult(LibraryFile::Journal);
        switch (recoverLibrary({works, {shelves}}, fs, &refused.problem)) {
        case Recovery::Refused:
        case Recovery::Failed:
            return refused;
        case Recovery::Nothing:
        case Recovery::RolledBack:
            break;
        }
        removeLeftovers({shelves, works, journal}, fs);
    }
    // The new files are written in this order and replace the old ones in the
    // same order: the shelves first, so a shelf's last number is never behind
    // the call numbers in the works file.
    std::vector<Target> targets(2);
    targets[0].path = shelves;
    targets[0].collection = library.shelves.collection();
    targets[0].file = LibraryFile::Shelves;
    targets[1].path = works;
    targets[1].collection = library.catalogue.collection();
    targets[1].file = LibraryFile::Works;
    CollectionKind kinds[] = {CollectionKind::Shelves, CollectionKind::Works};
    const LibraryFile failed = commitFiles(fs, targets, kinds, journal);
    return saveResult(failed);
}

std::string shelvesFileNameFor(std::string_view worksPath) {
    const std::size_t slash = worksPath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = worksPath.rfind('.');
    // A dot that starts the name (a hidden file) is part of the base name.
    const bool hasExtension = dot != std::string_view::npos && dot > nameStart;
    const std::string_view extension =
        hasExtension ? worksPath.substr(dot + 1) : std::string_view{};
    const bool lower = std::any_of(extension.begin(), extension.end(), isLower) &&
                       std::none_of(extension.begin(), extension.end(), isUpper);
    std::string result(hasExtension ? worksPath.substr(0, dot) : worksPath);
    result += lower ? ".kxr" : ".KXR";
    return result;
}

std::string locateShelvesFile(std::string_view worksPath, FileSystem& fs) {
    const std::string derived = shelvesFileNameFor(worksPath);
    if (fs.isFile(derived))
        return derived;
    const std::string folder = folderOf(derived);
    const std::string name = fileNameOf(derived);
    for (const std::string& entry : fs.folderEntries(folder)) {
        if (entry.size() != name.size() ||
            !std::equal(entry.begin(), entry.end(), name.begin(),
                        [](char a, char b) { return foldCase(a) == foldCase(b); }))
            continue;
        const std::string candidate =
            folder.empty() ? entry : (folder == "/" ? "/" + entry : folder + "/" + entry);
        if (fs.isFile(candidate))
            return candidate;
    }
    return derived;
}

} // namespace katalox
