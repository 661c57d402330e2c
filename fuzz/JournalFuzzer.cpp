// Takes the input as a journal found beside a library and opens the library
// as every reader does (recovering where the lock can be had). Whatever the
// journal says, no file but the library's own and the copies its saves make
// may change, and a journal read as complete is written back the same.
#include "storage/LibraryFiles.h"
#include "storage/LibraryJournal.h"
#include "storage/PairSnapshot.h"
#include "tests/support/MemoryFileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace katalox;

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// Files a journal must never touch: elsewhere, another library beside this
// one, and the journal's folder itself under a name of no save.
const char* const kBystanders[] = {"/e/x.conf", "/d/OTHER.KXB", "/d/.OTHER.KXB.9-1-0.bak",
                                   "/d/notes.txt", "/e/.x.conf.9-1-0.tmp"};

// A copy name a save of LIB.KXB or LIB.KXR gives beside it.
bool ownName(const std::string& path) {
    for (const char* file : {"LIB.KXB", "LIB.KXR"}) {
        if (path == std::string("/d/") + file)
            return true;
        if (folderOf(path) == "/d" && leftoverOwner(fileNameOf(path), file))
            return true;
    }
    return path == "/d/LIB.KXB-journal" || path == "/d/LIB.KXB-lock";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string journal = "/d/LIB.KXB-journal";

    std::vector<JournalEntry> entries;
    if (parseJournal(text, journal, entries) == JournalParse::Complete) {
        std::vector<JournalEntry> again;
        require(parseJournal(journalText(entries, journal), journal, again) ==
                JournalParse::Complete);
        require(again.size() == entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
            require(again[i].path == entries[i].path && again[i].old == entries[i].old &&
                    again[i].fresh == entries[i].fresh);
    }

    for (const bool lockFree : {false, true}) {
        MemoryFileSystem mem;
        mem.setFile("/d/LIB.KXB", "works");
        mem.setFile("/d/LIB.KXR", "shelves");
        mem.setFile("/d/.LIB.KXB.9-1-0.bak", "old works");
        mem.setFile("/d/.LIB.KXR.9-2-0.bak", "old shelves");
        mem.setFile("/d/.LIB.KXB.9-3-0.tmp", "new works");
        for (const char* b : kBystanders)
            mem.setFile(b, b);
        mem.setFile(journal, text);
        if (!lockFree)
            mem.holdLock("/d/LIB.KXB-lock", "writer\n9\n");
        mem.setProcessAlive(9);
        const auto before = mem.paths();
        {
            PairSnapshot pair(mem, "/d/LIB.KXB");
            FileBytes bytes;
            static_cast<void>(pair.readFile("/d/LIB.KXB", 1 << 20, bytes));
        }
        for (const char* b : kBystanders)
            require(mem.file(b) == std::string(b));
        for (const std::string& p : mem.paths())
            require(ownName(p) || std::find(before.begin(), before.end(), p) != before.end());
        for (const std::string& p : before)
            require(ownName(p) || mem.file(p).has_value());
    }
    return 0;
}
