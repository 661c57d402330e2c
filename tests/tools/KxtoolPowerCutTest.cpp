// A power cut at any moment of a command's save, and again at any moment of
// the recovery after it: the next program to open the library reads the old
// pair or the new one, byte for byte, and the new one once the command has
// finished; kxtool and the window open it alike.
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/PowerCutFileSystem.h"
#include "tools/kxtool/CommandLine.h"
#include "tools/kxtool/ToolSupport.h"

#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"
#include "storage/PairSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>
#include <sstream>

namespace katalox {
namespace {

const std::string kWorks = "/lib/LIB.KXB";
const std::string kShelves = "/lib/LIB.KXR";
const std::string kCsv = "/in/add.csv";
// The process ids of the command and of the programs that open the library
// after it: each finds the temporary files of the one before dead.
constexpr long kBasePid = 50, kCommandPid = 100, kNextWriterPid = 150, kOpenerPid = 200,
               kSecondOpenerPid = 300;

struct Pair {
    std::optional<std::string> works, shelves;
    bool operator==(const Pair&) const = default;
};

Pair pairIn(const PowerCutFileSystem& fs) {
    return {fs.file(kWorks), fs.file(kShelves)};
}

// What the next program reads: both files through PairSnapshot, which rolls a
// save cut short back first, each loaded as the window and kxtool load it.
// `asWindow`: the library's lock is taken first and held, as the window holds
// it while the library is open; otherwise as kxtool's readers open it.
Pair openPair(PowerCutFileSystem& fs, bool asWindow = false) {
    LibraryLock lock;
    if (asWindow)
        lock = LibraryLock::take(kWorks, fs);
    PairSnapshot pair(fs, kWorks, lock.held());
    Library library;
    const auto read = [&pair](const std::string& path, CollectionKind kind,
                              const LoadResult& load) -> std::optional<std::string> {
        FileBytes bytes;
        if (pair.readFile(path, maxFileSize(kind), bytes) != FileSystem::ReadResult::Ok)
            return std::nullopt;
        if (!load)
            return "not loaded: " + load.reason;
        return std::string(bytes.view());
    };
    Pair seen;
    seen.works =
        read(kWorks, CollectionKind::Works, loadCatalogue(library.catalogue, kWorks, pair));
    seen.shelves = read(pair.shelvesPath(), CollectionKind::Shelves,
                        loadShelves(library.shelves, pair.shelvesPath(), pair));
    return seen;
}

std::string describe(const DiskImage& disk) {
    std::string text;
    for (const auto& [path, file] : disk.names)
        text += " " + path + "(" + std::to_string(disk.files.at(file).size()) + ")";
    return text;
}

std::string describe(const Pair& p, const Pair& before, const Pair& after) {
    if (p == after)
        return "the new pair";
    if (p == before)
        return "the old pair";
    const auto size = [](const std::optional<std::string>& f) {
        return f ? std::to_string(f->size()) + " bytes" : std::string("none");
    };
    return "works " + size(p.works) + ", shelves " + size(p.shelves);
}

struct Figures {
    std::size_t moments = 0, states = 0, distinct = 0;
    std::size_t recoveries = 0, recoveryStates = 0;
    std::vector<std::string> faults;
};

std::string momentText(const PowerCutFileSystem& fs, std::size_t moment) {
    return moment == 0 ? "before the first step" : "after \"" + fs.record()[moment - 1] + "\"";
}

// Every disk the opener's own steps (a rollback, a tidy-up) can leave when the
// power fails during them: the program after it reads the same pair.
void sweepRecovery(const PowerCutFileSystem& opener, const Pair& seen, const Pair& before,
                   const Pair& after, Figures& f) {
    std::set<std::string> done;
    for (std::size_t m = 0; m < opener.moments(); ++m) {
        for (const DiskImage& disk : opener.statesAt(m)) {
            ++f.recoveryStates;
            if (!done.insert(disk.key()).second)
                continue;
            PowerCutFileSystem second(disk, kSecondOpenerPid);
            const Pair again = openPair(second);
            if (again != seen)
                f.faults.push_back("recovery cut " + momentText(opener, m) + ":" + describe(disk) +
                                   " opened as " + describe(again, before, after) + " after " +
                                   describe(seen, before, after));
        }
    }
}

// Cuts the power at every moment `fs` recorded and opens every disk left.
void sweep(const PowerCutFileSystem& fs, const Pair& before, const Pair& after, Figures& f) {
    std::set<std::string> done;
    f.moments = fs.moments();
    for (std::size_t m = 0; m < fs.moments(); ++m) {
        const bool finished = m + 1 == fs.moments();
        for (const DiskImage& disk : fs.statesAt(m)) {
            ++f.states;
            if (!done.insert(disk.key() + (finished ? "finished" : "")).second)
                continue;
            ++f.distinct;
            PowerCutFileSystem opener(disk, kOpenerPid), window(disk, kOpenerPid);
            const Pair seen = openPair(opener);
            const Pair seenByWindow = openPair(window, true);
            if (!(seen == after || (!finished && seen == before))) {
                f.faults.push_back("cut " + momentText(fs, m) + ":" + describe(disk) +
                                   " opened as " + describe(seen, before, after));
                continue;
            }
            if (seenByWindow != seen)
                f.faults.push_back("cut " + momentText(fs, m) + ":" + describe(disk) +
                                   " opened in the window as " +
                                   describe(seenByWindow, before, after) + ", by kxtool as " +
                                   describe(seen, before, after));
            if (opener.record().empty())
                continue;
            ++f.recoveries;
            sweepRecovery(opener, seen, before, after, f);
        }
    }
}

struct Command {
    const char* name;
    int worksBefore;      // the works of the library there before; -1: none
    bool linksImpossible; // the save keeps the old files by copying
    int failingRename;    // this rename of the save fails (from 1), 0: none
    std::function<int(FileSystem&, kxtool::Io&)> run;
};

// kxtool gen with these arguments, saving through `fs`.
int gen(const kxtool::Args& args, FileSystem& fs, kxtool::Io& io) {
    std::string problem;
    const auto line = kxtool::CommandLine::parse(*kxtool::findCommand("gen"), args, problem);
    EXPECT_TRUE(line) << problem;
    return line ? kxtool::genLibrary(*line, fs, io) : kxtool::kExitUsage;
}

int genNew(FileSystem& fs, kxtool::Io& io) {
    return gen({"12", kWorks, "--seed", "7", "--shelves", "3"}, fs, io);
}

int genForce(FileSystem& fs, kxtool::Io& io) {
    return gen({"12", kWorks, "--seed", "7", "--shelves", "3", "--force"}, fs, io);
}

int importAdd(FileSystem& fs, kxtool::Io& io) {
    kxtool::CsvImport::Options options;
    options.mode = kxtool::CsvImport::Mode::AddWorks;
    return kxtool::importPair(kCsv, kWorks, options, false, fs, io);
}

// The disk before the command: the CSV to import and, unless `works` is
// negative, a library of that many works.
DiskImage diskBefore(int works) {
    PowerCutFileSystem base({}, kBasePid);
    base.setFile(kCsv, "Regal,Autoren,Titel,Jahr,Ort,Verlag\r\n"
                       "Romane,Zweig,Schachnovelle,1942,Stockholm,Bermann\r\n"
                       "Lyrik,Rilke,Neue Gedichte,1907,Leipzig,Insel\r\n");
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    const int code =
        works < 0 ? 0
                  : gen({std::to_string(works), kWorks, "--seed", "3", "--shelves", "4"}, base, io);
    EXPECT_EQ(code, 0) << err.str();
    return base.current();
}

// Fails with the first faults met, and shows what was tried.
void report(const std::string& name, const Figures& f) {
    std::string faults;
    for (std::size_t i = 0; i < f.faults.size() && i < 8; ++i)
        faults += "\n" + f.faults[i];
    EXPECT_TRUE(f.faults.empty()) << f.faults.size() << " disks not whole:" << faults;
    // Cuts with something to roll back were met, and their recoveries cut.
    EXPECT_GT(f.distinct, f.moments);
    EXPECT_GT(f.recoveries, 0u);
    std::ostringstream figures;
    figures << name << ": " << f.moments - 1 << " steps, " << f.states << " disks (" << f.distinct
            << " different) opened, " << f.recoveries
            << " recoveries cut at every step: " << f.recoveryStates << " disks, "
            << f.faults.size() << " not whole";
    std::cout << "[ power cut ] " << figures.str() << std::endl;
    ::testing::Test::RecordProperty(name, figures.str());
}

TEST(KxtoolPowerCut, EveryDiskACutLeavesOpensAsTheOldOrTheNewPair) {
    const std::vector<Command> commands = {
        {"gen over a fresh name", -1, false, 0, genNew},
        {"gen --force over a library", 9, false, 0, genForce},
        {"import --add", 9, false, 0, importAdd},
        // The works file is written in two pieces: a cut between them.
        {"import --add into 400 works", 400, false, 0, importAdd},
        {"import --add where no hard link can be made", 9, true, 0, importAdd},
        // The works file's rename fails after the shelves file's: undone.
        {"import --add whose second rename fails", 9, false, 2, importAdd},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        PowerCutFileSystem fs(diskBefore(c.worksBefore), kCommandPid);
        fs.setLinksImpossible(c.linksImpossible);
        FaultyFileSystem faulty(fs);
        if (c.failingRename > 0)
            faulty.failAt(FaultyFileSystem::Step::Rename, c.failingRename);
        const Pair before = pairIn(fs);
        std::ostringstream out, err;
        kxtool::Io io{out, err};
        ASSERT_EQ(c.run(faulty, io), c.failingRename > 0 ? 1 : 0) << err.str();
        const Pair after = pairIn(fs);
        if (c.failingRename > 0) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_TRUE(after.works && after.shelves);
            EXPECT_NE(after.works, before.works);
            EXPECT_NE(after.shelves, before.shelves);
        }
        Figures f;
        sweep(fs, before, after, f);
        report(c.name, f);
    }
}

// The next program to save after a cut recovers first, under its lock. Cut at
// every step of that recovery and of its own save, the program after it
// reads the pair the recovery gives or the one it saved.
TEST(KxtoolPowerCut, ASaveThatRecoversFirstIsCutAtEveryStepToo) {
    PowerCutFileSystem first(diskBefore(9), kCommandPid);
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    ASSERT_EQ(importAdd(first, io), 0) << err.str();
    std::set<std::string> done;
    Figures all;
    std::size_t writers = 0;
    for (std::size_t m = 0; m < first.moments(); ++m) {
        for (const DiskImage& disk : first.statesAt(m)) {
            if (!done.insert(disk.key()).second)
                continue;
            PowerCutFileSystem probe(disk, kOpenerPid);
            const Pair recovered = openPair(probe);
            if (probe.record().empty())
                continue; // nothing to put right
            PowerCutFileSystem writer(disk, kNextWriterPid);
            std::ostringstream writerErr;
            kxtool::Io writerIo{out, writerErr};
            ++writers;
            if (importAdd(writer, writerIo) != 0) {
                all.faults.push_back("import --add after a cut " + momentText(first, m) + ":" +
                                     describe(disk) + " failed: " + writerErr.str());
                continue;
            }
            Figures f;
            sweep(writer, recovered, pairIn(writer), f);
            all.moments += f.moments;
            all.states += f.states;
            all.distinct += f.distinct;
            all.recoveries += f.recoveries;
            all.recoveryStates += f.recoveryStates;
            all.faults.insert(all.faults.end(), f.faults.begin(), f.faults.end());
        }
    }
    EXPECT_GT(writers, 0u);
    report("import --add after " + std::to_string(writers) + " different cuts of import --add",
           all);
}

} // namespace
} // namespace katalox
