// kxtool check: lists every problem of a library pair; exit 0 only when sound.
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/CaseFold.h"
#include "core/ShelfList.h"
#include "core/Signatur.h"
#include "core/WorkRecord.h"
#include "storage/LibraryFiles.h"
#include "storage/PairSnapshot.h"

#include <map>
#include <ostream>

namespace kxtool {
namespace {

// What checkPair keeps of each file: its bytes, the read image and whether the structure was read
// well enough for the checks between the two files.
struct FileCheck {
    bool readable = false; // the structure could be read (entries may still be faulty)
    katalox::FileBytes bytes;
    katalox::CollectionImage image;
};

// Reads one file and lists its own problems. Returns false when it has any.
bool checkFile(const std::string& path, katalox::CollectionKind kind, katalox::FileSystem& fs,
               FileCheck& file, std::vector<std::string>& problems) {
    using namespace katalox;
    // A file that cannot be read gets the reason loading gives for it.
    if (const auto read = fs.readFile(path, maxFileSize(kind), file.bytes);
        read != FileSystem::ReadResult::Ok) {
        // An unreadable file adds one problem and nothing else in it is checked; readable stays
        // false, so the checks between files are skipped.
        problems.push_back(path + ": " + readFailureReason(read, kind));
        return false;
    }
    // Turns false on any problem that does not start with "entry " or "duplicates byte"; the
    // entries list is then not used for the checks between files.
    bool structural = true;
    const std::size_t before = problems.size();
    const bool sound = readCollection(
        file.bytes.view(), kind, file.image,
        [&](const std::string& p) {
            problems.push_back(path + ": " + p);
            // Entry problems name their entry; anything else stops the reading.
            if (p.rfind("entry ", 0) != 0 && p.rfind("duplicates byte", 0) != 0)
                structural = false;
        },
        true);
    file.readable = structural;
    // A file read without fault but with no collection gets a problem of its own.
    if (sound && !file.image.present) {
        problems.push_back(path + ": holds no collection (type number 0)");
        return false;
    }
    // True only when reading succeeded and added no problem, entry problems included.
    return sound && problems.size() == before;
}

// Labels are 1-based: index 0 gives "entry 1".
std::string entryLabel(std::size_t i) {
    return "entry " + std::to_string(i + 1);
}

} // namespace

// The single operand is the works file; the parser guarantees it is there.
int runCheck(const CommandLine& line, Io& io) {
    katalox::PosixFileSystem fs;
    return checkPair(line.operand(0), fs, io);
}

// Gathers problems from both files and from the checks between them and prints each, then a count.
// It returns 1 when any problem was found, else 0 after the line with the numbers of works and
// shelves.
int checkPair(const std::string& worksPath, katalox::FileSystem& files, Io& io) {
    using namespace katalox;
    // Reads go through the snapshot, which also supplies the shelves path and any journal problem.
    PairSnapshot fs(files, worksPath);
    const std::string shelvesPath = fs.shelvesPath();
    std::vector<std::string> problems;
    FileCheck works, shelves;
    if (!fs.problem().empty()) {
        // Neither file is read while a journal beside them is not obeyed.
        problems.push_back(worksPath + ": " + fs.problem());
    } else {
        checkFile(worksPath, CollectionKind::Works, fs, works, problems);
        checkFile(shelvesPath, CollectionKind::Shelves, fs, shelves, problems);
    }

    // Entry problems do not block these checks; only a structural failure in either file does.
    if (works.readable && shelves.readable) {
        // Per shelf code, the highest running number in use and its call number, compared with
        // LetzteNummer at the end.
        struct Shelf {
            std::string name;
            long last = -1; // -1: no sound LetzteNummer
            int highest = 0;
            std::string highestSig;
            std::size_t entry;
        };
        // Keys are case-folded, so codes or names differing only in case count as duplicates.
        std::map<std::string, Shelf> byCode;
        std::map<std::string, std::size_t> nameIndex;
        const auto& shelfEntries = shelves.image.entries;
        for (std::size_t i = 0; i < shelfEntries.size(); ++i) {
            ShelfRecord r;
            unpackShelf(shelfEntries[i], r);
            std::string name = r.Name, code = r.Kurzbezeichnung;
            // The first entry with a name keeps it; a later one is reported naming the first, and
            // the shelf is still registered.
            if (const auto [it, fresh] = nameIndex.emplace(foldedCase(name), i); !fresh)
                problems.push_back(shelvesPath + ": " + entryLabel(i) + ": name \"" +
                                   printable1252(name) + "\" also used by " +
                                   entryLabel(it->second));
            // A later shelf with a taken code is reported and left out, so works count against the
            // first shelf with that code.
            if (const auto taken = byCode.find(foldedCase(code)); taken != byCode.end()) {
                problems.push_back(shelvesPath + ": " + entryLabel(i) + ": code \"" +
                                   printable1252(code) + "\" also used by " +
                                   entryLabel(taken->second.entry));
                continue;
            }
            // The window's own shelves have codes of the grammar; a code
            // outside it gives its works call numbers the program cannot read.
            if (!isShelfCode(code))
                problems.push_back(shelvesPath + ": " + entryLabel(i) + ": code \"" +
                                   printable1252(code) + "\" is not two letters in upper case");
            // A LetzteNummer that does not parse or lies outside 0 to 9999999 gives -1, which
            // turns off the comparison below.
            const auto last = parseNumber(r.LetzteNummer, 0, 9999999);
            byCode[foldedCase(code)] = Shelf{name, last ? static_cast<long>(*last) : -1, 0, {}, i};
        }

        // Folded call number to the first entry that has it.
        std::map<std::string, std::size_t> signaturen;
        const auto& workEntries = works.image.entries;
        for (std::size_t i = 0; i < workEntries.size(); ++i) {
            const std::string sig(signaturOfPacked(workEntries[i]));
            const std::string where = worksPath + ": " + entryLabel(i) + ": ";
            const std::optional<SignaturParts> parts = parseSignatur(sig);
            if (!parts) {
                problems.push_back(where + "call number \"" + printable1252(sig) +
                                   "\" is not a shelf code, \"-\" and a number from 1 to " +
                                   std::to_string(kMaxRunningNumber));
                continue;
            }
            const auto& [code, number] = *parts;
            // A duplicate call number is reported but still counts toward its shelf's highest
            // number.
            const auto [it, fresh] = signaturen.emplace(foldedCase(sig), i);
            if (!fresh)
                problems.push_back(where + "call number " + printable1252(sig) + " also in " +
                                   entryLabel(it->second));
            const auto shelf = byCode.find(foldedCase(code));
            if (shelf == byCode.end()) {
                problems.push_back(where + "no shelf has the code " + printable1252(code) + " of " +
                                   printable1252(sig));
                continue;
            }
            // Keeps the largest number per shelf, with its call number, for the message.
            if (number > shelf->second.highest) {
                shelf->second.highest = number;
                shelf->second.highestSig = sig;
            }
        }
        // A shelf with LetzteNummer 12 while one of its works carries number 15 is reported,
        // naming that call number.
        for (const auto& [code, s] : byCode)
            if (s.last >= 0 && s.last < s.highest)
                problems.push_back(shelvesPath + ": " + entryLabel(s.entry) + ": shelf \"" +
                                   printable1252(s.name) + "\" has LetzteNummer " +
                                   std::to_string(s.last) + " but " + printable1252(s.highestSig) +
                                   " is in use");
    }

    for (const std::string& p : problems)
        io.out << p << '\n';
    // The count line follows the problems; "problem" is singular for exactly one.
    if (!problems.empty()) {
        io.out << worksPath << ": " << problems.size() << " problem"
               << (problems.size() == 1 ? "" : "s") << '\n';
        return 1;
    }
    io.out << worksPath << ": valid (" << works.image.entries.size() << " works, "
           << shelves.image.entries.size() << " shelves)\n";
    return 0;
}

// The extern declaration gives the const object external linkage, so the command table defined
// elsewhere can name it.
extern const Command checkCommand;
// Exactly one operand (minimum and maximum 1) and no options.
const Command checkCommand{
    "check",
    "LIB.KXB",
    "check a library; exit 0 only when it is sound",
    "Checks the works file and its shelves file and prints one line per problem,\n"
    "then their count, or \"valid\" with the numbers of works and shelves.",
    {},
    1,
    1,
    runCheck,
};

} // namespace kxtool
