#pragma once

#include "core/FileSystem.h"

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
// each "KEY LENGTH VALUE\n" (a name alone when the file lies in the journal's
// folder, so a folder copied with its journal still recovers), and last
// "end HASH\n", the 64-bit FNV-1a of all before it in hexadecimal. A journal
// without its end line was cut short before any rename.
struct JournalEntry {
    std::string path;  // the library file
    std::string old;   // its old bytes under a second name; empty: no old file
    std::string fresh; // the new file before its rename
};

std::string journalText(const std::vector<JournalEntry>& entries, const std::string& journalPath);
// Paths come back full (joined with the journal's folder). None when the text
// is cut short or damaged.
std::optional<std::vector<JournalEntry>> parseJournal(std::string_view text,
                                                      const std::string& journalPath);
// Reads the journal at that path.
enum class JournalRead {
    None,      // no journal
    Complete,  // `entries` filled
    CutShort,  // read, but it ends before its end line: written before any rename
    Unreadable // there, but it cannot be read
};
JournalRead readJournal(const std::string& journalPath, FileSystem& fs,
                        std::vector<JournalEntry>& entries);

enum class Recovery {
    Nothing,    // no journal
    RolledBack, // the old pair is back, the journal gone
    Failed      // a step failed; the journal stays for the next attempt
};
// Rolls the library of `finalWorksPath` back when a journal is there. The
// caller holds the library's lock, so the journal's writer is dead. Every
// step is idempotent: a recovery cut short is finished by the next one.
Recovery recoverLibrary(const std::string& finalWorksPath, FileSystem& fs);

// Removes temporary and backup files of our naming (".NAME.PID-…​.tmp/.bak")
// beside the given files whose process no longer runs. The caller holds the
// library's lock, after recovery; no other file is touched.
void removeLeftovers(const std::vector<std::string>& libraryPaths, FileSystem& fs);

// The distinct folders of some paths, in first-seen order.
std::vector<std::string> foldersOf(const std::vector<std::string>& paths);
// Flushes every folder; false when any flush failed.
bool syncFolders(const std::vector<std::string>& folders, FileSystem& fs);

} // namespace katalox
