#pragma once

#include "core/Library.h"
#include "storage/CollectionFormat.h"
#include "storage/FileSystem.h"
#include "storage/LibraryLock.h"

#include <memory>
#include <string>
#include <string_view>

namespace katalox {

// Reading and writing the two files of a library. Nothing here shows a
// message or a cursor: the caller wraps a call in its wait-cursor guard and
// reports the result.
//
// Saving never writes a file in place: the bytes go to a new file in the same
// folder, which is flushed to the disk and only then renamed over the old one;
// then the folder is flushed. When any step fails, the old files keep their
// bytes, the temporary files are removed and the result is false. A file that
// refuses to be opened for writing is not replaced: the save fails. A path
// that is a symbolic link saves the file the link leads to; the link stays.

// Reading a file, with the reason when it is refused (for the tools).
struct LibraryFileRead {
    bool ok = false;
    std::string reason;                           // empty when ok
    std::unique_ptr<PackedCollection> collection; // none for type number 0
};
[[nodiscard]] LibraryFileRead readLibraryFile(const std::string& path, CollectionKind kind,
                                              FileSystem& fs);
// Why a file could not be read ("cannot be opened", "larger than any works
// file (…)", "read error"); empty for Ok.
std::string readFailureReason(FileSystem::ReadResult result, CollectionKind kind);

// The result of loading one file: ok when it is sound, else the reason it
// was refused (the problem as kxtool check names it).
struct [[nodiscard]] LoadResult {
    bool ok = false;
    std::string reason; // empty when ok
    explicit operator bool() const { return ok; }
};
// Release the held collection, then read the file. Ok when the file is sound
// (type number 0 gives ok and no collection). A refused file leaves none.
LoadResult loadCatalogue(Catalogue& catalogue, const std::string& path, FileSystem& fs);
LoadResult loadShelves(ShelfList& shelves, const std::string& path, FileSystem& fs);

enum class LibraryFile { None, Works, Shelves, Journal };
struct [[nodiscard]] LibrarySaveResult {
    bool ok = false;
    LibraryFile failed = LibraryFile::None; // the file whose step failed
    bool locked = false; // another program holds the library's lock: nothing written
    LockHolder holder;   // who, where known
    // The held lock's file was removed or replaced: another program may have
    // saved the library meanwhile, so nothing was written over it.
    bool lockLost = false;
    std::string problem; // a journal beside the library that is not its own (left alone)
    explicit operator bool() const { return ok; }
};
// Saves both files as one unit: both are written completely before either old
// file is replaced, the shelves file first, under a journal that lets the next
// opener roll a save cut short by a crash back to the old pair (see
// LibraryJournal.h). On failure both old files are as they were. Two equal
// paths are refused (the works file would be lost).
//
// The save runs under the library's lock: the caller's `held` lock when it
// covers this library, else the lock is taken for the save. A library locked
// by another program is not written (`locked`), nor is one whose held lock
// file has been removed or replaced since it was taken (`lockLost`). Where no lock can be had (a
// read-only folder) the save goes on without one. Under the lock a journal of
// a dead writer is rolled back and leftover temporary files are removed first.
LibrarySaveResult saveLibraryFiles(const Library& library, const std::string& worksPath,
                                   const std::string& shelvesPath, FileSystem& fs,
                                   const LibraryLock* held = nullptr);

// The shelves file of a works file: same folder and base name, extension KXR
// in the letter case of the works file's extension (kunst.kxb → kunst.kxr,
// KUNST.KXB → KUNST.KXR, anything else → .KXR). A name without extension
// gets ".KXR" appended.
std::string shelvesFileNameFor(std::string_view worksPath);
// The shelves file to open for a works file: the derived name when that file
// exists, else a file in the same folder whose name equals it ignoring the
// case of A-Z (the first in byte order), else the derived name.
std::string locateShelvesFile(std::string_view worksPath, FileSystem& fs);

} // namespace katalox
