#pragma once

#include "storage/FileSystem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace katalox {

// The rollback journal of a pair save. Before the first of the two renames,
// the save writes "NAME.KXB-journal" beside the works file and flushes it:
// for each file it replaces, the file, the second name its old bytes are kept
// under (none when there was no old file) and the new file about to take its
// place. It is removed only when both renames and the folder are on the disk.
// A journal found later belongs to a save that did not finish: the pair is
// rolled back to the old files.
//
// Text: "katalox journal 1\n", then per file the lines "file", "old", "new",
// each "KEY LENGTH VALUE\n", and last "end HASH\n", the 64-bit FNV-1a of all
// before it in hexadecimal. A file in the journal's own folder is named
// without a folder (so a folder copied with its journal still recovers), any
// other by its absolute name; a name with a folder that is not absolute is
// damage. A journal that ends before its end line was cut short before any
// rename.
//
// What is found on disk is not trusted: a journal is obeyed only when each of
// its files is the library's works or shelves file and each old and new copy
// carries the name a save of that file gives it beside it (see besideName).
struct JournalEntry {
    std::string path;  // the library file
    std::string old;   // its old bytes under a second name; empty: no old file
    std::string fresh; // the new file before its rename
    bool operator==(const JournalEntry&) const = default;
};

std::string journalText(const std::vector<JournalEntry>& entries, const std::string& journalPath);

enum class JournalParse {
    Complete, // entries filled
    CutShort, // a beginning of a journal: written before any rename
    Damaged   // not what a save writes
};
// Paths come back full (joined with the journal's folder).
JournalParse parseJournal(std::string_view text, const std::string& journalPath,
                          std::vector<JournalEntry>& entries);

// The files a journal may act on: the library's works file and the names its
// shelves file may have, as FileSystem::finalPath gives them.
struct JournalScope {
    std::string works;
    std::vector<std::string> shelves;
};
// The scope of the library whose works file is `worksPath`, with the shelves
// file found for it (`shelvesPath`) and the one a save derives from its name.
JournalScope journalScopeFor(const std::string& worksPath, const std::string& shelvesPath,
                             FileSystem& fs);

// One file by identity, however spelled: the same name in the same folder.
bool samePlace(const std::string& a, const std::string& b, FileSystem& fs);

// Reads the journal at that path.
enum class JournalRead {
    None,      // no journal
    Complete,  // `entries` filled
    CutShort,  // read, but it ends before its end line: written before any rename
    Unreadable // there, but not a journal this program reads (a folder, too large,
               // damaged, unreadable)
};
JournalRead readJournal(const std::string& journalPath, FileSystem& fs,
                        std::vector<JournalEntry>& entries);

// Empty when the journal's entries act only within the scope; else why not,
// in words that echo nothing of the journal's own text.
std::string journalScopeProblem(const std::vector<JournalEntry>& entries, const JournalScope& scope,
                                FileSystem& fs);
// Why a journal at that path may not be obeyed ("" when it may, or when there
// is none): it is unreadable or damaged, or it names what is not its library's.
std::string journalProblem(const std::string& journalPath, const JournalScope& scope,
                           FileSystem& fs);

enum class Recovery {
    Nothing,    // no journal
    RolledBack, // the old pair is back, the journal gone
    Failed,     // a step failed; the journal stays for the next attempt
    Refused     // the journal is not this library's or not readable: left alone
};
// Rolls the library back when a journal is there. The caller holds the
// library's lock, so the journal's writer is dead. Every step is idempotent:
// a recovery cut short is finished by the next one. `problem` receives the
// reason of a refusal.
Recovery recoverLibrary(const JournalScope& scope, FileSystem& fs, std::string* problem = nullptr);

// Removes temporary and backup files of our naming (".NAME.PID-…​.tmp/.bak")
// beside the given files whose process no longer runs. The caller holds the
// library's lock, after recovery; no other file is touched.
void removeLeftovers(const std::vector<std::string>& libraryPaths, FileSystem& fs);

// The distinct folders of some paths, in first-seen order.
std::vector<std::string> foldersOf(const std::vector<std::string>& paths);
// Flushes every folder; false when any flush failed.
bool syncFolders(const std::vector<std::string>& folders, FileSystem& fs);

} // namespace katalox
