/*
 * Runs kxtool import end to end, mostly through kx() runs of the binary on files in a temporary
 * folder, and partly by calling importPair directly on an in-memory or fault-injecting file
 * system. Expected libraries are built separately through the catalogue and shelf-list calls that
 * insertLikeTheWindow and baseLibrary make, saved with saveLibraryFiles, and compared byte for
 * byte with what import wrote. Tests of refused imports first save the base pair with saveBase,
 * then use baseUnchanged to check that nothing was written. The cases cover round trips through
 * dump, encodings and delimiters, errors reported by line and column, the lock, journals, memory
 * limits and failures of single file operations.
 */
#include "tools/kxtool/Command.h"
#include "tools/kxtool/ToolSupport.h"
#include "tools/kxtool/Windows1252Text.h"

#include "core/Signatur.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/tools/KxtoolRun.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace katalox;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using Result = katalox::testing::KxResult;
using katalox::testing::kx;
using katalox::testing::readBytes;
using katalox::testing::writeBytes;

// Converts test text through fromUtf8 and throws when a character has no Windows-1252 form, so a
// mistyped case fails loudly instead of turning into an empty string.
std::string cp1252(const std::string& utf8) {
    const std::optional<std::string> text = kxtool::fromUtf8(utf8);
    if (!text)
        throw std::runtime_error("not Windows-1252: " + utf8);
    return *text;
}

// Splits stderr at '\n' and drops the newline, so a trailing newline adds no empty last line and
// the count equals the number of messages.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Holds only the fields that differ between works. recordOf fills the rest with fixed values, so
// two libraries built from the same specs compare equal byte for byte.
struct WorkSpec {
    const char* autoren;
    const char* titel;
    const char* signatur; // "" for the shelf's next number
    // The shelf's name, not its code. It picks the shelf that issues the call number or is raised
    // by a given one.
    const char* shelf;
    const char* bemerkung = "";
};

// clear() comes first so that every field left unset is empty. The call number is set later, by
// insertLikeTheWindow.
WorkRecord recordOf(const WorkSpec& w) {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, w.autoren);
    setField(r, WorkField::Titel, w.titel);
    setField(r, WorkField::Jahr, "1950");
    setField(r, WorkField::Ort, "Berlin");
    setField(r, WorkField::Verlag, "Aufbau");
    setField(r, WorkField::Bemerkung, w.bemerkung);
    return r;
}

// Stores works one by one as the catalogue window's "Einfügen" does: a work
// without call number takes its shelf's next one; a given call number is kept
// and raises the shelf's last number.
void insertLikeTheWindow(Library& lib, const std::vector<WorkSpec>& works) {
    for (const WorkSpec& w : works) {
        WorkRecord r = recordOf(w);
        // An empty call number lets assignSignatur issue the shelf's next one.
        if (*w.signatur == '\0') {
            ASSERT_TRUE(assignSignatur(r, w.shelf, lib.shelves));
        } else {
            setField(r, WorkField::Signatur, w.signatur);
            // Takes the number after the two-letter code and the dash; for example, "RO-40" gives
            // 40.
            const int n = std::stoi(std::string(w.signatur).substr(3));
            // Only a higher number raises the shelf: RO-30 given after RO-41 leaves Romane at 41.
            if (lib.shelves.takeShelfCode(w.shelf).number < n) {
                ASSERT_EQ(lib.shelves.setShelfNumber(n, w.shelf), Status::Ok);
            }
        }
        lib.catalogue.markNewWork();
        ASSERT_EQ(lib.catalogue.storeWork(r), Status::Ok);
    }
}

// Romane (RO) and Lyrik (LY) with nine works: RO-1 to RO-6 and LY-1 to LY-3.
Library baseLibrary() {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Lyrik", "LY")), Status::Ok);
    std::vector<WorkSpec> works;
    static const char* const kAuthors[] = {"Anders",  "Bauer",  "Claudius", "Droste", "Eich",
                                           "Fallada", "Goethe", "Hesse",    "Irmer"};
    // Works 0 to 5 go to Romane as RO-1 to RO-6 and works 6 to 8 to Lyrik as LY-1 to LY-3. The
    // next issued numbers are therefore RO-7 and LY-4, which later tests expect.
    for (int i = 0; i < 9; ++i)
        works.push_back({kAuthors[i], "Werk", "", i < 6 ? "Romane" : "Lyrik"});
    insertLikeTheWindow(lib, works);
    return lib;
}

class ImportTest : public ::testing::Test {
protected:
    // path gives a string for kx arguments and file gives an fs::path for reading and writing;
    // both point into the same temporary folder.
    std::string path(const std::string& name) const { return m_tmp.file(name); }
    fs::path file(const std::string& name) const { return m_tmp.path() / name; }

    // The base library as LIB.KXB / LIB.KXR.
    void saveBase() {
        Library lib = baseLibrary();
        PosixFileSystem posix;
        ASSERT_TRUE(saveLibraryFiles(lib, path("LIB.KXB"), path("LIB.KXR"), posix).ok);
        // baseUnchanged compares against the bytes kept here. Calling saveBase again resets both
        // files before the next case.
        m_baseWorks = readBytes(file("LIB.KXB"));
        m_baseShelves = readBytes(file("LIB.KXR"));
    }
    bool baseUnchanged() const {
        return readBytes(file("LIB.KXB")) == m_baseWorks &&
               readBytes(file("LIB.KXR")) == m_baseShelves;
    }
    // Always imports in.csv into LIB.KXB with --add; any extra options follow, for example
    // {"--encoding", "utf-8"}.
    Result add(const std::string& csv, std::vector<std::string> extra = {}) {
        writeBytes(file("in.csv"), csv);
        std::vector<std::string> args = {"import", path("in.csv"), path("LIB.KXB"), "--add"};
        args.insert(args.end(), extra.begin(), extra.end());
        return kx(args);
    }

    katalox::testing::TempDir m_tmp{"kxtool-import"};
    std::string m_baseWorks, m_baseShelves;
};

} // namespace

// The round trip runs from an empty library up to 16379 works, the most a catalogue takes, and
// needs byte-equal KXB and KXR files. Import writes the shelves file beside the works file under
// the same stem.
TEST_F(ImportTest, DumpThenImportGivesTheSamePair) {
    const struct {
        int works;
        int shelves;
    } cases[] = {{0, 0}, {0, 6}, {1, 6}, {100, 6}, {100, 30}, {16379, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.works) + " works, " + std::to_string(c.shelves) + " shelves");
        // Emptying the folder makes b.kxb new in each case. Without it, the second case would meet
        // an existing library and be refused for lack of --force.
        fs::remove_all(m_tmp.path());
        fs::create_directory(m_tmp.path());
        ASSERT_EQ(kx({"gen", std::to_string(c.works), path("a.kxb"), "--shelves",
                      std::to_string(c.shelves), "--seed", "7"})
                      .code,
                  0);
        const Result dump = kx({"dump", path("a.kxb")});
        ASSERT_EQ(dump.code, 0);
        writeBytes(file("a.csv"), dump.out);
        const Result imp = kx({"import", path("a.csv"), path("b.kxb")});
        ASSERT_EQ(imp.code, 0) << imp.err.substr(0, 2000);
        EXPECT_EQ(imp.err, "");
        EXPECT_EQ(readBytes(file("b.kxb")), readBytes(file("a.kxb")));
        EXPECT_EQ(readBytes(file("b.kxr")), readBytes(file("a.kxr")));
    }
}

// The converted dump is imported with no --encoding, so the encoding has to be told from the bytes
// alone.
TEST_F(ImportTest, DumpConvertedToWindows1252IsDetected) {
    ASSERT_EQ(kx({"gen", "100", path("a.kxb"), "--seed", "3"}).code, 0);
    const std::string utf8 = kx({"dump", path("a.kxb")}).out;
    writeBytes(file("a.csv"), cp1252(utf8));
    ASSERT_NE(cp1252(utf8), utf8); // the umlauts differ
    const Result imp = kx({"import", path("a.csv"), path("B.KXB")});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_EQ(readBytes(file("B.KXB")), readBytes(file("a.kxb")));
    EXPECT_EQ(readBytes(file("B.KXR")), readBytes(file("a.kxr")));

    // With a byte-order mark the same text is UTF-8.
    writeBytes(file("bom.csv"), "\xEF\xBB\xBF" + utf8);
    ASSERT_EQ(kx({"import", path("bom.csv"), path("c.kxb")}).code, 0);
    EXPECT_EQ(readBytes(file("c.kxb")), readBytes(file("a.kxb")));
}

TEST_F(ImportTest, AnExistingLibraryIsReplacedOnlyWithForce) {
    ASSERT_EQ(kx({"gen", "5", path("a.kxb")}).code, 0);
    writeBytes(file("a.csv"), kx({"dump", path("a.kxb")}).out);
    ASSERT_EQ(kx({"gen", "9", path("old.kxb"), "--seed", "2"}).code, 0);
    const std::string oldWorks = readBytes(file("old.kxb"));

    const Result refused = kx({"import", path("a.csv"), path("old.kxb")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("exists; --force replaces the library"), std::string::npos);
    EXPECT_EQ(readBytes(file("old.kxb")), oldWorks);

    // A shelves file alone is a library too.
    fs::copy_file(file("old.kxr"), file("lone.kxr"));
    EXPECT_EQ(kx({"import", path("a.csv"), path("lone.kxb")}).code, 1);
    EXPECT_FALSE(fs::exists(file("lone.kxb")));

    const Result forced = kx({"import", path("a.csv"), path("old.kxb"), "--force"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(readBytes(file("old.kxb")), readBytes(file("a.kxb")));
    EXPECT_EQ(readBytes(file("old.kxr")), readBytes(file("a.kxr")));
    // --force together with --add gives exit status 2, the same status as an unknown encoding or
    // delimiter.
    EXPECT_EQ(kx({"import", path("a.csv"), path("x.kxb"), "--force", "--add"}).code, 2);
}

// While another program holds the library's lock, neither mode writes: exit
// code 1, one line naming the holder. Once the holder has ended, --add works.
TEST_F(ImportTest, ALockedLibraryIsRefusedInBothModes) {
    saveBase();
    writeBytes(file("in.csv"), "Regal;Autoren;Titel;Jahr;Ort;Verlag\r\n"
                               "Romane;Zweig;Schachnovelle;1942;Stockholm;Bermann\r\n");
    writeBytes(file("dump.csv"), kx({"dump", path("LIB.KXB")}).out);
    // The lock is taken in a forked child so that it belongs to a process other than the test. The
    // child reports through its exit status, because its gtest results never reach the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program: a lock of its own process.
        PosixFileSystem own;
        const LibraryLock lock = LibraryLock::take(path("LIB.KXB"), own);
        // The refusal must name the child's own pid as the holder.
        const std::string holder = "in use by another program (process " + std::to_string(getpid());
        const Result added = kx({"import", path("in.csv"), path("LIB.KXB"), "--add"});
        const Result forced = kx({"import", path("dump.csv"), path("LIB.KXB"), "--force"});
        const auto refused = [&](const Result& r) {
            return r.code == 1 && r.err.find(holder) != std::string::npos &&
                   std::count(r.err.begin(), r.err.end(), '\n') == 1;
        };
        // _exit leaves without running the exit handlers copied from the parent. The codes 3, 4
        // and 5 tell the parent which check failed.
        _exit(!lock.held() ? 3 : !refused(added) ? 4 : !refused(forced) ? 5 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no lock, 4: --add, 5: --force";
    // Checked once the child has ended: neither refused import may have touched the pair.
    EXPECT_TRUE(baseUnchanged());
    // With the holder gone the lock can be taken again, and the same --add now writes.
    const Result r = add(readBytes(file("in.csv")));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(baseUnchanged());
}

// A journal cut short beside the library (its writer died before any
// rename): --add, which holds the lock, removes it and goes on at once.
TEST_F(ImportTest, AddRecoversACutShortJournalItsLockAllows) {
    saveBase();
    // A journal whose last entry stops in the middle of a line, written before --add takes the
    // lock.
    writeBytes(file("LIB.KXB-journal"), "katalox journal 1\nfile 7 LIB.KXB\nold 1");
    const Result r = add("Regal;Autoren;Titel;Jahr;Ort;Verlag\r\n"
                         "Romane;Zweig;Schachnovelle;1942;Stockholm;Bermann\r\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // --add removes the journal and still writes the new works, ending with exit 0.
    EXPECT_FALSE(fs::exists(file("LIB.KXB-journal")));
    EXPECT_FALSE(baseUnchanged());
}

TEST_F(ImportTest, AFailingSaveLeavesTheOldPairAsItWas) {
    Library base = baseLibrary();
    MemoryFileSystem memory;
    ASSERT_TRUE(saveLibraryFiles(base, "/lib/L.KXB", "/lib/L.KXR", memory).ok);
    const std::string works = *memory.file("/lib/L.KXB"), shelves = *memory.file("/lib/L.KXR");
    memory.setFile("/in.csv", "Regal,Autoren,Titel,Jahr,Ort,Verlag\r\n"
                              "Romane,Zweig,Schachnovelle,1942,Stockholm,Bermann\r\n");

    // Count the steps of a sound import, then fail each one in turn: the
    // import either fails and leaves the old pair, or (where the step has a
    // fallback) gives the pair of the sound import.
    std::array<int, FaultyFileSystem::kStepKinds> steps{};
    std::string newWorks, newShelves;
    kxtool::CsvImport::Options options;
    options.mode = kxtool::CsvImport::Mode::AddWorks;
    {
        // A copy, so that the counting run leaves memory as the starting pair for every faulty run
        // below.
        MemoryFileSystem probe = memory;
        FaultyFileSystem counting(probe);
        std::ostringstream out, err;
        kxtool::Io io{out, err};
        // The sound import through a counting FaultyFileSystem gives two things: the number of
        // calls of each step kind, and the pair that every recovered run must reproduce.
        ASSERT_EQ(kxtool::importPair("/in.csv", "/lib/L.KXB", options, false, counting, io), 0)
            << err.str();
        for (int s = 0; s < FaultyFileSystem::kStepKinds; ++s)
            steps[static_cast<std::size_t>(s)] =
                counting.count(static_cast<FaultyFileSystem::Step>(s));
        newWorks = *probe.file("/lib/L.KXB");
        newShelves = *probe.file("/lib/L.KXR");
        // The new pair must differ from the old one, or success and failure could not be told
        // apart below.
        EXPECT_NE(newWorks, works);
        EXPECT_NE(newShelves, shelves);
    }
    int failures = 0;
    for (int s = 0; s < FaultyFileSystem::kStepKinds; ++s) {
        // Every call of every step kind fails once, each in a fresh copy. For a kind with three
        // calls, the runs fail its first, second and third call in turn.
        for (int n = 1; n <= steps[static_cast<std::size_t>(s)]; ++n) {
            SCOPED_TRACE("step " + std::to_string(s) + " call " + std::to_string(n));
            MemoryFileSystem copy = memory;
            FaultyFileSystem faulty(copy);
            faulty.failAt(static_cast<FaultyFileSystem::Step>(s), n);
            std::ostringstream out, err;
            kxtool::Io io{out, err};
            // Exit 0 means the failed step had a fallback, and the result must then equal the
            // sound import's pair.
            if (kxtool::importPair("/in.csv", "/lib/L.KXB", options, false, faulty, io) == 0) {
                EXPECT_EQ(*copy.file("/lib/L.KXB"), newWorks);
                EXPECT_EQ(*copy.file("/lib/L.KXR"), newShelves);
            } else {
                EXPECT_NE(err.str().find("cannot be written; the library is as it was"),
                          std::string::npos);
                EXPECT_EQ(*copy.file("/lib/L.KXB"), works);
                EXPECT_EQ(*copy.file("/lib/L.KXR"), shelves);
                ++failures;
            }
            // No temporary file left, except where removing it failed: then it
            // stays, ours, until a save after this process has ended.
            if (static_cast<FaultyFileSystem::Step>(s) != FaultyFileSystem::Step::Remove) {
                // The path count must match the starting one: the new pair reuses the old names,
                // so an extra path would be a leftover temporary file.
                EXPECT_EQ(copy.paths().size(), memory.paths().size());
            }
        }
    }
    // At least eight runs must really fail, so the loop cannot pass just because every step had a
    // fallback.
    EXPECT_GE(failures, 8);
}

namespace {

// Files in memory whose reading in pieces fails at the n-th read or rewind
// (counting from 1, both kinds together); counts them.
class FailingReads : public MemoryFileSystem {
public:
    // A failAt of 0 never matches, since the step counter starts at 1; such an instance only
    // counts.
    explicit FailingReads(const MemoryFileSystem& files, int failAt = 0)
        : MemoryFileSystem(files), m_failAt(failAt) {}
    int steps() const { return m_steps; }

    std::unique_ptr<InputFile> openToRead(const std::string& path, std::size_t maxSize,
                                          ReadResult& result) override {
        // A file that cannot be opened passes through as null along with its result. Every opened
        // file is wrapped so that its reads and rewinds are counted.
        std::unique_ptr<InputFile> inner = MemoryFileSystem::openToRead(path, maxSize, result);
        return inner ? std::make_unique<Reading>(std::move(inner), *this) : nullptr;
    }

private:
    class Reading : public InputFile {
    public:
        Reading(std::unique_ptr<InputFile> inner, FailingReads& owner)
            : m_inner(std::move(inner)), m_owner(owner) {}
        // Each call counts as one step, whether or not it fails. The failing call returns no size,
        // which is a read error.
        std::optional<std::size_t> read(char* into, std::size_t most) override {
            if (m_owner.fails())
                return std::nullopt;
            return m_inner->read(into, most);
        }
        // The step is counted before the inner rewind, and the inner rewind is skipped when this
        // step fails.
        bool rewind() override { return !m_owner.fails() && m_inner->rewind(); }
        // size() is not counted as a step.
        std::size_t size() const override { return m_inner->size(); }

    private:
        std::unique_ptr<InputFile> m_inner;
        FailingReads& m_owner;
    };
    // One counter serves every file this file system opened, so the n-th step can fall in any of
    // the table's readings.
    bool fails() { return ++m_steps == m_failAt; }

    int m_failAt;
    int m_steps = 0;
};

} // namespace

// The table is read in pieces (to tell its format, then its encoding, then
// its rows): wherever a read fails, nothing is written and the import says so.
TEST_F(ImportTest, AReadErrorInTheTableLeavesTheLibraryAsItWas) {
    Library base = baseLibrary();
    MemoryFileSystem memory;
    ASSERT_TRUE(saveLibraryFiles(base, "/lib/L.KXB", "/lib/L.KXR", memory).ok);
    const std::string works = *memory.file("/lib/L.KXB"), shelves = *memory.file("/lib/L.KXR");
    // Rows enough for several pieces in each reading.
    std::string csv = "Regal;Autoren;Titel;Jahr;Ort;Verlag\r\n";
    while (csv.size() < 200 * 1024)
        csv += "Romane;M\xC3\xBCller;Schachnovelle;1942;Stockholm;Bermann\r\n";
    memory.setFile("/in.csv", csv);
    kxtool::CsvImport::Options options;
    options.mode = kxtool::CsvImport::Mode::AddWorks;

    // The sound import, with no step failing, counts every read and rewind; that count bounds the
    // loop below.
    FailingReads counting(memory);
    {
        std::ostringstream out, err;
        kxtool::Io io{out, err};
        ASSERT_EQ(kxtool::importPair("/in.csv", "/lib/L.KXB", options, false, counting, io), 0)
            << err.str();
    }
    // The start, two rewinds, then at least four pieces in each reading.
    EXPECT_GE(counting.steps(), 1 + 2 + 2 * 4);
    // Each run fails exactly one step, counted from 1. It must give exit 1, a single read-error
    // line and an unchanged pair.
    for (int n = 1; n <= counting.steps(); ++n) {
        SCOPED_TRACE("read or rewind " + std::to_string(n));
        FailingReads failing(memory, n);
        std::ostringstream out, err;
        kxtool::Io io{out, err};
        EXPECT_EQ(kxtool::importPair("/in.csv", "/lib/L.KXB", options, false, failing, io), 1);
        EXPECT_EQ(err.str(), "kxtool: /in.csv: read error\n");
        // FailingReads is a copy of memory, so the pair is read from failing, where the import
        // ran.
        EXPECT_EQ(*failing.file("/lib/L.KXB"), works);
        EXPECT_EQ(*failing.file("/lib/L.KXR"), shelves);
    }
}

// The example of the README: a German spreadsheet's export, semicolons and
// Windows-1252, columns in their own order and letter case.
TEST_F(ImportTest, AddsASpreadsheetTableAsTheWindowWould) {
    saveBase();
    // Header names come in any case and order. The first row's quoted remark spans two lines, the
    // fourth row gives only a lower-case call number, a blank line is skipped, and the last row
    // names its shelf in lower case.
    const std::string csv = cp1252("Regal;AUTOREN;Titel;Jahr;Ort;Verlag;Bemerkung;signatur\r\n"
                                   "Romane;Müller, Jürgen;Über die Mühlen;1998;Köln;Grünwald;"
                                   "\"Zeile 1\nZeile 2\";\r\n"
                                   "Lyrik;Böhm, Käthe;Gedichte;2001;München;Späth;;\r\n"
                                   "Romane;Zweig;Schachnovelle;1942;Stockholm;Bermann;;RO-20\r\n"
                                   ";Rilke;Neue Gedichte;1907;Leipzig;Insel;;ly-7\r\n"
                                   "\r\n"
                                   "romane;Fontane;Effi Briest;1896;Berlin;Fontane;;\r\n");
    const Result r = add(csv);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Nine base works plus five rows make 14 in all.
    EXPECT_NE(r.out.find("5 works added, 14 in all, 2 shelves"), std::string::npos) << r.out;

    // The same works stored one by one through the program's own path.
    Library expected = baseLibrary();
    // Jahr, Bemerkung and Signatur are ASCII here, so they go in unconverted.
    const auto w = [](const char* a, const char* t, const char* jahr, const char* ort,
                      const char* verlag, const char* sig, const char* bem = "") {
        WorkRecord rec;
        rec.clear();
        setField(rec, WorkField::Autoren, cp1252(a));
        setField(rec, WorkField::Titel, cp1252(t));
        setField(rec, WorkField::Jahr, jahr);
        setField(rec, WorkField::Ort, cp1252(ort));
        setField(rec, WorkField::Verlag, cp1252(verlag));
        setField(rec, WorkField::Bemerkung, bem);
        setField(rec, WorkField::Signatur, sig);
        return rec;
    };
    // These are the numbers the import must reach. The first Romane row takes RO-7 after the
    // base's RO-6, and the Lyrik row takes LY-4. The given RO-20 raises Romane, so the last row
    // gets RO-21, and ly-7 becomes LY-7. The remark's line break is stored as CR LF.
    const WorkRecord records[] = {
        w("Müller, Jürgen", "Über die Mühlen", "1998", "Köln", "Grünwald", "RO-7",
          "Zeile 1\r\nZeile 2"),
        w("Böhm, Käthe", "Gedichte", "2001", "München", "Späth", "LY-4"),
        w("Zweig", "Schachnovelle", "1942", "Stockholm", "Bermann", "RO-20"),
        w("Rilke", "Neue Gedichte", "1907", "Leipzig", "Insel", "LY-7"),
        w("Fontane", "Effi Briest", "1896", "Berlin", "Fontane", "RO-21"),
    };
    // The records are stored with their call numbers already set, so the shelves' last numbers are
    // set afterwards to what the import reached: 21 and 7.
    for (const WorkRecord& rec : records) {
        expected.catalogue.markNewWork();
        ASSERT_EQ(expected.catalogue.storeWork(rec), Status::Ok);
    }
    ASSERT_EQ(expected.shelves.setShelfNumber(21, "Romane"), Status::Ok);
    ASSERT_EQ(expected.shelves.setShelfNumber(7, "Lyrik"), Status::Ok);
    PosixFileSystem posix;
    ASSERT_TRUE(saveLibraryFiles(expected, path("E.KXB"), path("E.KXR"), posix).ok);
    EXPECT_EQ(readBytes(file("LIB.KXB")), readBytes(file("E.KXB")));
    EXPECT_EQ(readBytes(file("LIB.KXR")), readBytes(file("E.KXR")));
    // check must accept the imported library.
    EXPECT_EQ(kx({"check", path("LIB.KXB")}).code, 0);
}

TEST_F(ImportTest, NumbersFollowTheFileOrderLikeSuccessiveInserts) {
    saveBase();
    // Rows in file order: next number, a given number above it, next number again.
    const Result r = add("Regal,Autoren,Titel,Jahr,Ort,Verlag,Signatur\n"
                         "Romane,Zola,Nana,1880,Paris,Charpentier,\n"
                         "Romane,Yourcenar,Hadrian,1951,Paris,Plon,RO-40\n"
                         "Lyrik,Xenia,Verse,1990,Bonn,Bouvier,LY-2\n"
                         "Romane,Wolf,Kassandra,1983,Berlin,Aufbau,\n");
    ASSERT_EQ(r.code, 1); // LY-2 is in use already
    EXPECT_TRUE(baseUnchanged());
    EXPECT_EQ(linesOf(r.err)[0], "4:Signatur: \"LY-2\" is in use already in the library");

    // Issued and given numbers interleave here. The first row takes RO-7, RO-40 raises Romane to
    // 40 and LY-2000 raises Lyrik. The fourth row is issued RO-41, and RO-30, being below 41,
    // leaves Romane at 41. A row with an empty shelf is accepted when it gives a call number.
    const Result ok = add("Regal,Autoren,Titel,Jahr,Ort,Verlag,Signatur\n"
                          "Romane,Zola,Nana,1880,Paris,Charpentier,\n"
                          "Romane,Yourcenar,Hadrian,1951,Paris,Plon,RO-40\n"
                          "Lyrik,Xenia,Verse,1990,Bonn,Bouvier,LY-2000\n"
                          "Romane,Wolf,Kassandra,1983,Berlin,Aufbau,\n"
                          ",Vesper,Reise,1977,Berlin,Rotbuch,RO-30\n");
    ASSERT_EQ(ok.code, 0) << ok.err;
    Library expected = baseLibrary();
    insertLikeTheWindow(expected, {{"Zola", "Nana", "", "Romane"},
                                   {"Yourcenar", "Hadrian", "RO-40", "Romane"},
                                   {"Xenia", "Verse", "LY-2000", "Lyrik"},
                                   {"Wolf", "Kassandra", "", "Romane"},
                                   {"Vesper", "Reise", "RO-30", "Romane"}});
    const std::string dump = kx({"dump", path("LIB.KXB")}).out;
    EXPECT_NE(dump.find("Romane,RO,41\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Lyrik,LY,2000\r\n"), std::string::npos) << dump;
    // A dumped work row has no Regal column, and eight empty columns lie between Verlag and
    // Signatur.
    EXPECT_NE(dump.find("Zola,Nana,1880,Paris,Charpentier,,,,,,,,,RO-7\r\n"), std::string::npos);
    EXPECT_NE(dump.find("Wolf,Kassandra,1983,Berlin,Aufbau,,,,,,,,,RO-41\r\n"), std::string::npos);
    EXPECT_NE(dump.find("Vesper,Reise,1977,Berlin,Rotbuch,,,,,,,,,RO-30\r\n"), std::string::npos);
}

TEST_F(ImportTest, EveryBadValueIsReportedByLineAndColumn) {
    const std::string header = "Regal,Autoren,Titel,Jahr,Ort,Verlag,Bemerkung,Signatur\n";
    const std::string good = "Romane,Mann,Titel,1950,Ort,Verlag,,";
    const struct {
        const char* name;
        std::string rows;
        std::string first; // the first line on stderr
    } cases[] = {
        {"digit in a name", "Romane,M\xC3\xBCller3,T,1950,Ort,V,,\n",
         "2:Autoren: the character \"3\" (U+0033) is not allowed; Autoren takes letters"},
        {"sharp s in a name", "Romane,Gro\xC3\x9F,T,1950,Ort,V,,\n",
         "2:Autoren: the character \"\xC3\x9F\" (U+00DF) is not allowed"},
        {"not in Windows-1252",
         "Romane,Mann,\xC5\x81\xC3\xB3"
         "d\xC5\xBA,1950,Ort,V,,\n",
         "2:Titel: the character \"\xC5\x81\" (U+0141) cannot be stored: the library holds "
         "Windows-1252 text"},
        {"emoji", "Romane,Mann,Buch \xF0\x9F\x93\x9A,1950,Ort,V,,\n",
         "2:Titel: the character \"\xF0\x9F\x93\x9A\" (U+1F4DA) cannot be stored"},
        {"title too long", "Romane,Mann," + std::string(61, 'x') + ",1950,Ort,V,,\n",
         "2:Titel: 61 characters, at most 60"},
        {"blanks around do not count",
         "Romane,  Mann  ,  " + std::string(60, 'x') + "  ,1950,Ort,V,,\n", ""},
        {"remark too long with its line breaks",
         "Romane,Mann,T,1950,Ort,V,\"" + std::string(170, 'x') + "\n1\n2\n3\n4\",\n",
         "2:Bemerkung: 182 characters (a line break counts two), at most 180"},
        {"tab in a remark", "Romane,Mann,T,1950,Ort,V,a\tb,\n",
         "2:Bemerkung: the character U+0009 is not allowed; Bemerkung takes text without "
         "control characters and line breaks"},
        {"line break in a title", "Romane,Mann,\"a\nb\",1950,Ort,V,,\n",
         "2:Titel: the character U+000A is not allowed"},
        {"year too early", "Romane,Mann,T,1699,Ort,V,,\n",
         "2:Jahr: the year 1699; a work needs a year from 1700 to 3000"},
        {"year too late", "Romane,Mann,T,3001,Ort,V,,\n", "2:Jahr: the year 3001;"},
        {"no year", "Romane,Mann,T,,Ort,V,,\n", "2:Jahr: empty; a work needs a year"},
        {"year with letters", "Romane,Mann,T,19x0,Ort,V,,\n",
         "2:Jahr: the character \"x\" (U+0078) is not allowed; Jahr takes the digits 0-9"},
        {"six digits", "Romane,Mann,T,195000,Ort,V,,\n", "2:Jahr: 6 characters, at most 5"},
        {"publisher of punctuation", "Romane,Mann,T,1950,Ort,-,,\n",
         "2:Verlag: required: needs a letter or digit"},
        {"blank title", "Romane,Mann,   ,1950,Ort,V,,\n", "2:Titel: required"},
        {"call number with leading zero", "Romane,Mann,T,1950,Ort,V,,RO-05\n",
         "2:Signatur: \"RO-05\" is not a call number: two letters, \"-\" and a number from 1 to "
         "32767 without leading zeros"},
        {"call number too high", "Romane,Mann,T,1950,Ort,V,,RO-32768\n",
         "2:Signatur: \"RO-32768\" is not a call number"},
        {"no shelf with the code", "Romane,Mann,T,1950,Ort,V,,XY-1\n",
         "2:Signatur: no shelf has the code \"XY\""},
        {"call number in use", ",Mann,T,1950,Ort,V,,ro-3\n",
         "2:Signatur: \"RO-3\" is in use already in the library"},
        {"call number twice", ",Mann,T,1950,Ort,V,,RO-30\n,Mann,U,1950,Ort,V,,RO-30\n",
         "3:Signatur: \"RO-30\" is in use already on line 2"},
        {"number given twice after numbering",
         "Romane,Mann,T,1950,Ort,V,,\n,Mann,U,1950,Ort,V,,RO-7\n",
         "3:Signatur: \"RO-7\" is in use already on line 2"},
        {"other shelf", "Lyrik,Mann,T,1950,Ort,V,,RO-50\n",
         "2:Signatur: \"RO-50\" is not on the shelf \"Lyrik\" but on \"Romane\""},
        {"unknown shelf", "Krimis,Mann,T,1950,Ort,V,,\n",
         "2:Regal: the library has no shelf \"Krimis\""},
        {"no shelf and no call number", ",Mann,T,1950,Ort,V,,\n",
         "2:Regal: a work without a call number needs its shelf"},
        {"too few fields", "Romane,Mann,T\n", "2: 3 fields, the header row has 8"},
        {"open quote", "Romane,Mann,\"T,1950,Ort,V,,\n",
         "2: the quote opened here is never closed"},
        {"text after a quote", "Romane,Mann,\"T\"x,1950,Ort,V,,\n",
         "2: text after a closing quote"},
        {"line numbers count lines, not rows",
         "Romane,Mann,T,1950,Ort,V,\"eins\r\nzwei\",\nRomane,Mann,U,1950,Ort,V,\"drei\nvier\",\n"
         "Romane,Mann,V,1950,Ort,V,,\nRomane,M4nn,W,1950,Ort,V,,\n",
         "7:Autoren: the character \"4\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the base pair, because the one case that succeeds writes to it.
        saveBase();
        const Result r = add(header + c.rows);
        // An empty first marks a case that must succeed.
        if (c.first.empty()) {
            EXPECT_EQ(r.code, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(baseUnchanged());
        const std::vector<std::string> lines = linesOf(r.err);
        ASSERT_GE(lines.size(), 2u) << r.err;
        // Only the start of the first line is compared, since it may go on with further
        // explanation.
        EXPECT_EQ(lines[0].substr(0, c.first.size()), c.first) << r.err;
        // The last line counts the errors above it and uses the singular for one: two lines mean
        // "1 error".
        EXPECT_EQ(lines.back(),
                  "kxtool: " + path("in.csv") + ": " + std::to_string(lines.size() - 1) +
                      (lines.size() == 2 ? " error" : " errors") + "; nothing was written");
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(ImportTest, HeaderProblemsNameTheColumn) {
    const struct {
        const char* name;
        std::string csv;
        std::vector<std::string> errors;
        bool comma = false; // --delimiter ,
    } cases[] = {
        {"unknown column",
         "Autoren;Titel;Jahr;Ort;Verlag;Preis;Regal\n",
         {"1:Preis: unknown column; the columns are Autoren, Titel, Jahr, Ort, Verlag, "
          "Herausgeber, Schlagworte, Bemerkung, Band, Auflage, Jahrgang, Heftnummer, Seiten, "
          "Signatur, Regal"}},
        {"column twice", "Autoren,Titel,Jahr,Ort,Verlag,titel\n", {"1:titel: column given twice"}},
        {"required columns missing",
         "Autoren,Titel,Jahr\n",
         {"1:Ort: required column missing", "1:Verlag: required column missing"}},
        {"nothing at all", "\r\n\r\n", {"1: no header row"}},
        {"semicolons read with a comma",
         "Autoren;Titel;Jahr;Ort;Verlag\n",
         {"1:Autoren;Titel;Jahr;Ort;Verlag: unknown column", "1:Autoren: required column missing",
          "1:Titel: required", "1:Jahr: required", "1:Ort: required", "1:Verlag: required"},
         true},
        {"control bytes in a name are shown escaped",
         "Autoren;Titel;Jahr;Ort;Verlag;Pr\0eis\x1B[2J\\\n"s,
         {"1:Pr\\x00eis\\x1B[2J\\\\: unknown column"}},
        {"C1 controls of a Windows-1252 file are shown escaped",
         "Autoren;Titel;Jahr;Ort;Verlag;\x81\x8D\xFC\n",
         {"1:\\u0081\\u008D\xC3\xBC: unknown column"}},
        {"a long name is cut",
         "Autoren;Titel;Jahr;Ort;Verlag;" + std::string(500000, 'x') + "\n",
         {"1:" + std::string(64, 'x') + "\xE2\x80\xA6: unknown column"}},
        {"UTF-16 is named once",
         "\xFF\xFE"
         "A\0u\0t\0o\0r\0e\0n\0;\0T\0i\0t\0e\0l\0\n\0"s,
         {"1: the file is UTF-16 text, which import does not read; save the table as CSV in "
          "UTF-8 or Windows-1252"}},
        {"UTF-16 without byte-order mark",
         "A\0u\0t\0o\0r\0e\0n\0;\0T\0i\0t\0e\0l\0\n\0"s,
         {"1: the file is UTF-16 text"}},
        {"UTF-16 big-endian", "\xFE\xFF\0A\0u\0t\0o\0r\0e\0n"s, {"1: the file is UTF-16 text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveBase();
        const Result r = add(c.csv, c.comma ? std::vector<std::string>{"--delimiter", ","}
                                            : std::vector<std::string>{});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(baseUnchanged());
        const std::vector<std::string> lines = linesOf(r.err);
        // stderr holds exactly the expected errors plus the summary line. Cases with several
        // errors, such as missing columns, list each one.
        ASSERT_EQ(lines.size(), c.errors.size() + 1) << r.err.substr(0, 2000);
        for (std::size_t i = 0; i < c.errors.size(); ++i)
            EXPECT_EQ(lines[i].substr(0, c.errors[i].size()), c.errors[i]);
        // Even with a 500000-character column name every line stays short, because names are cut
        // after 64 characters.
        for (const std::string& line : lines)
            EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
    }
}

TEST_F(ImportTest, ErrorsStopAtAHundredThenACount) {
    saveBase();
    std::string csv = "Regal,Autoren,Titel,Jahr,Ort,Verlag\n";
    // 150 rows with the year 1600, each giving one error.
    for (int i = 0; i < 150; ++i)
        csv += "Romane,Mann,T" + std::to_string(i) + ",1600,Ort,V\n";
    const Result r = add(csv);
    EXPECT_EQ(r.code, 1);
    const std::vector<std::string> lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0].substr(0, 8), "2:Jahr: ");
    EXPECT_EQ(lines[99].substr(0, 10), "101:Jahr: ");
    EXPECT_EQ(lines[100], "... and 50 more");
    EXPECT_EQ(lines[101], "kxtool: " + path("in.csv") + ": 150 errors; nothing was written");
    EXPECT_TRUE(baseUnchanged());
}

// Texts made of delimiters, line breaks or broken quotes are read in memory
// for one row: under a limit of address space that the text fits into a few
// times over, each import ends with its first error, never an abort.
// The format of a file shows in its first characters that are not blank: a
// table after more blank lines than are read to tell the format, or whose
// header row begins at the end of them, is still a table.
TEST_F(ImportTest, ATableAfterLongBlankLinesIsATable) {
    const std::string table = "Regal,Autoren,Titel,Jahr,Ort,Verlag\r\n"
                              "Romane,Zweig,Schachnovelle,1942,Stockholm,Bermann\r\n";
    std::string expected;
    // The counts run from none to well past 4096 newlines, several of them close to 4096; every
    // result must equal the first.
    for (const int blank : {0, 4000, 4080, 4095, 4096, 9000}) {
        SCOPED_TRACE(blank);
        saveBase();
        const Result r = add(std::string(static_cast<std::size_t>(blank), '\n') + table);
        ASSERT_EQ(r.code, 0) << r.err;
        // The first case, with no blank lines, sets the bytes that every later case must
        // reproduce.
        if (expected.empty())
            expected = readBytes(file("LIB.KXB"));
        EXPECT_EQ(readBytes(file("LIB.KXB")), expected);
    }
}

TEST_F(ImportTest, AFloodOfDelimitersIsRefusedWithinALimitOfMemory) {
    // Each case's text is 4 MiB of delimiters, newlines or broken quotes.
    constexpr std::size_t kFlood = 4u << 20;
    const std::string header = "Regal;Autoren;Titel;Jahr;Ort;Verlag\n";
    const struct {
        const char* name;
        std::string csv;
        std::string firstError;
    } cases[] = {
        {"delimiters only", std::string(kFlood, ';'), "1: no header row"},
        {"line breaks only", std::string(kFlood, '\n'), "1: no header row"},
        {"a wide header", "Autoren" + std::string(kFlood, ';'),
         "1:column 116: " + std::to_string(kFlood + 1) + " columns; a header row has at most 115"},
        {"a wide row", header + "Romane" + std::string(kFlood, ';'),
         "2: " + std::to_string(kFlood + 1) + " fields, the header row has 6"},
        {"broken quotes",
         [] {
             std::string csv;
             while (csv.size() < kFlood)
                 csv += "\"a\"b;\n";
             return csv;
         }(),
         "1: text after a closing quote"},
    };
    // Saved once, because every case must leave it unchanged and so needs no reset.
    saveBase();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("in.csv"), c.csv);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The limit is set only in a forked child, so the test process keeps its own address
        // space; processes the child starts inherit the limit.
        if (child == 0) {
            // The address space in use now, and room for the text four times.
            std::ifstream statm("/proc/self/statm");
            std::size_t pages = 0;
            // The first field of statm is the total program size in pages.
            statm >> pages;
            const rlim_t limit =
                pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + 4 * kFlood;
            const rlimit bound{limit, limit};
            if (setrlimit(RLIMIT_AS, &bound) != 0)
                _exit(3);
            const Result r = kx({"import", path("in.csv"), path("LIB.KXB"), "--add"});
            const std::vector<std::string> lines = linesOf(r.err);
            // 4 means a wrong exit status, 5 a wrong first error line, and 0 that both match.
            _exit(r.code != 1 ? 4 : lines.empty() || lines[0] != c.firstError ? 5 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // If the child did not exit, it was killed by a signal, such as an abort, and its number
        // is shown.
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no limit, 4: exit status, 5: first error";
        EXPECT_TRUE(baseUnchanged());
    }
}

TEST_F(ImportTest, EncodingAndDelimiterCanBeGiven) {
    saveBase();
    const std::string utf8 = "Regal;Autoren;Titel;Jahr;Ort;Verlag\nRomane;B\xC3\xB6ll;Billard;"
                             "1959;K\xC3\xB6ln;Kiepenheuer\n";
    // Read as Windows-1252, the UTF-8 bytes of ö are two characters: Ã is no letter of the set.
    Result r = add(utf8, {"--encoding", "windows-1252"});
    EXPECT_EQ(r.code, 1);
    const std::string expected = "2:Autoren: the character \"\xC3\x83\" (U+00C3) is not allowed";
    EXPECT_EQ(linesOf(r.err)[0].substr(0, expected.size()), expected);
    EXPECT_TRUE(baseUnchanged());

    // The Windows-1252 bytes are not UTF-8, and the message suggests which option to give.
    r = add(cp1252(utf8), {"--encoding", "utf-8"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(linesOf(r.err)[0], "2:Autoren: bytes that are not UTF-8 (for a Windows-1252 file "
                                 "give --encoding windows-1252)");

    // With both options given explicitly, the text imports and dumps back as the same UTF-8
    // letters.
    r = add(cp1252(utf8), {"--encoding", "windows-1252", "--delimiter", ";"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(kx({"dump", path("LIB.KXB")}).out.find("B\xC3\xB6ll,Billard,1959,K\xC3\xB6ln"),
              std::string::npos);

    // An unknown encoding and an unsupported delimiter are usage errors, exit 2.
    EXPECT_EQ(add(utf8, {"--encoding", "latin9"}).code, 2);
    EXPECT_EQ(add(utf8, {"--delimiter", "|"}).code, 2);
}

TEST_F(ImportTest, TheCatalogueTakesNoMoreThan16379Works) {
    ASSERT_EQ(kx({"gen", "16378", path("LIB.KXB"), "--shelves", "3"}).code, 0);
    const std::string before = readBytes(file("LIB.KXB"));
    const std::string header = "Regal,Autoren,Titel,Jahr,Ort,Verlag\n";
    const std::string row = "Romane,Zweig,Schachnovelle,1942,Stockholm,Bermann\n";
    const Result r = add(header + row + "\n" + row + row);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(linesOf(r.err)[0], "4: the library would hold more than 16379 works");
    // Only that error and the summary appear; the row after it is not reported.
    EXPECT_EQ(linesOf(r.err).size(), 2u);
    EXPECT_EQ(readBytes(file("LIB.KXB")), before);

    const Result one = add(header + row);
    ASSERT_EQ(one.code, 0) << one.err;
    // One row alone brings the catalogue to exactly 16379.
    EXPECT_NE(one.out.find("1 work added, 16379 in all"), std::string::npos);
}

TEST_F(ImportTest, AShelfWhoseNumbersAreUsedUpTakesNoWork) {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    ASSERT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO", "32766")), Status::Ok);
    PosixFileSystem posix;
    ASSERT_TRUE(saveLibraryFiles(lib, path("LIB.KXB"), path("LIB.KXR"), posix).ok);
    const Result r = add("Regal,Autoren,Titel,Jahr,Ort,Verlag\n"
                         "Romane,A,T,1950,Ort,V\n"
                         "Romane,B,T,1950,Ort,V\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(linesOf(r.err)[0],
              "3:Regal: the shelf \"Romane\" has no more call numbers (the last is 32767)");
}

TEST_F(ImportTest, ANewLibraryChecksItsShelvesAndWorks) {
    const struct {
        const char* name;
        std::string csv;
        std::string first;
    } cases[] = {
        {"a works table without --add", "Autoren,Titel,Jahr,Ort,Verlag\n",
         "1: a table of works: a new library starts with its shelves"},
        {"no works section", "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,0\n",
         "2: the works are missing"},
        {"code taken twice",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,0\nRomantik,ro,0\n\nAutoren,Titel,Jahr,"
         "Ort,Verlag\n",
         "3:Kurzbezeichnung: the code \"RO\" is on line 2 already"},
        {"name taken twice",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,0\nROMANE,RX,0\n\nAutoren,Titel,Jahr,Ort,"
         "Verlag\n",
         "3:Name: the shelf \"ROMANE\" is on line 2 already"},
        {"code of digits",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,R1,0\n\nAutoren,Titel,Jahr,"
         "Ort,Verlag\n",
         "2:Kurzbezeichnung: \"R1\" is not a code of two letters"},
        {"number not a number",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,-1\n\nAutoren,Titel,Jahr,Ort,Verlag\n",
         "2:LetzteNummer: \"-1\" is not a number of 1 to 7 digits"},
        {"name without letters",
         "Name,Kurzbezeichnung,LetzteNummer\n---,RO,0\n\nAutoren,Titel,"
         "Jahr,Ort,Verlag\n",
         "2:Name: a shelf name needs a letter or digit"},
        {"work on a faulty shelf keeps quiet",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,x\n\nAutoren,Titel,Jahr,Ort,Verlag,"
         "Signatur\nA,T,1950,O,V,RO-1\n",
         "2:LetzteNummer: \"x\" is not a number"},
        {"work needs its call number or shelf",
         "Name,Kurzbezeichnung,LetzteNummer\nRomane,RO,0\n\nAutoren,Titel,Jahr,Ort,Verlag\n"
         "A,T,1950,O,V\n",
         "5:Regal: a work without a call number needs its shelf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("n.csv"), c.csv);
        // Without --add the table must be a shelves section, a blank line and a works section.
        // Each faulty case exits 1 and creates neither file.
        const Result r = kx({"import", path("n.csv"), path("NEU.KXB")});
        EXPECT_EQ(r.code, 1);
        const std::vector<std::string> lines = linesOf(r.err);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, c.first.size()), c.first) << r.err;
        // Only the faulty shelf is reported; its work's call number RO-1 gives no second error.
        if (std::string(c.name) == "work on a faulty shelf keeps quiet") {
            EXPECT_EQ(lines.size(), 2u) << r.err;
        }
        EXPECT_FALSE(fs::exists(file("NEU.KXB")));
        EXPECT_FALSE(fs::exists(file("NEU.KXR")));
    }

    // A hand-made new library: shelves in any column order, numbers given or issued.
    writeBytes(file("n.csv"), "kurzbezeichnung,name\r\nRO,Romane\r\nly,Lyrik\r\n\r\n"
                              "Regal,Autoren,Titel,Jahr,Ort,Verlag,Signatur\r\n"
                              "Romane,A,T,1950,O,V,\r\n"
                              ",B,T,1950,O,V,LY-5\r\n"
                              "Romane,C,T,1950,O,V,\r\n");
    const Result r = kx({"import", path("n.csv"), path("NEU.KXB")});
    ASSERT_EQ(r.code, 0) << r.err;
    // The shelves header names its columns in lower case and reverse order, and ly becomes LY.
    // With no LetzteNummer column, Romane issues from 1: A takes RO-1, B's LY-5 raises Lyrik to 5,
    // and C takes RO-2.
    EXPECT_EQ(
        kx({"dump", path("NEU.KXB")}).out,
        "Name,Kurzbezeichnung,LetzteNummer\r\nLyrik,LY,5\r\nRomane,RO,2\r\n\r\n"
        "Autoren,Titel,Jahr,Ort,Verlag,Herausgeber,Schlagworte,Bemerkung,Band,Auflage,"
        "Jahrgang,Heftnummer,Seiten,Signatur\r\n"
        "A,T,1950,O,V,,,,,,,,,RO-1\r\nB,T,1950,O,V,,,,,,,,,LY-5\r\nC,T,1950,O,V,,,,,,,,,RO-2\r\n");
    EXPECT_EQ(kx({"check", path("NEU.KXB")}).code, 0);
}

// dump in every format, then import, gives the same pair byte for byte; with
// --spreadsheet a cell a spreadsheet would compute is protected, and import
// --spreadsheet takes the protection off again.
TEST_F(ImportTest, EveryDumpFormatComesBackAsTheSameWorks) {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    ASSERT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    // A shelf name holding a comma tests quoting in the shelves section.
    ASSERT_EQ(lib.shelves.insertShelf(makeShelf("Sachb\xFC"
                                                "cher, alt",
                                                "SA")),
              Status::Ok);
    // Titles and remarks begin with =, +, -, @ or an apostrophe, characters a spreadsheet reads as
    // a formula or a text mark. One title also holds the delimiter, a comma and quotes.
    insertLikeTheWindow(lib, {
                                 {"M\xFCller, J\xFCrgen", "=1+1", "", "Romane", "=A1\r\nZeile 2"},
                                 {"B\xF6hm", "+49 30 1234", "", "Romane"},
                                 {"Claudius", "-ismus", "",
                                  "Sachb\xFC"
                                  "cher, alt"},
                                 {"Droste", "@home", "", "Romane"},
                                 {"Eich", "'Tis Pity", "", "Romane"},
                                 {"Fallada",
                                  "\xDC"
                                  "ber; Komma, \"Zitat\" \x96 Ende",
                                  "", "Romane", "Zeile; 1"},
                             });
    PosixFileSystem posix;
    ASSERT_TRUE(saveLibraryFiles(lib, path("SRC.KXB"), path("SRC.KXR"), posix).ok);

    using Args = std::vector<std::string>;
    const struct {
        Args dump, import;
    } formats[] = {
        {{}, {}},
        {{"--delimiter", ";"}, {}},
        {{"--encoding", "windows-1252"}, {}},
        {{"--delimiter=;", "--encoding=windows-1252"}, {}},
        {{"--spreadsheet"}, {"--spreadsheet"}},
        {{"--spreadsheet", "--encoding", "utf-8", "--delimiter", ","}, {"--spreadsheet"}},
    };
    int n = 0;
    // Each format gets its own target, N1.KXB, N2.KXB and so on, so none is refused as an existing
    // library. Import is given no delimiter or encoding and has to tell them itself.
    for (const auto& f : formats) {
        Args dump = {"dump", path("SRC.KXB")};
        dump.insert(dump.end(), f.dump.begin(), f.dump.end());
        SCOPED_TRACE(::testing::PrintToString(dump));
        const Result d = kx(dump);
        ASSERT_EQ(d.code, 0) << d.err;
        writeBytes(file("x.csv"), d.out);
        const std::string target = "N" + std::to_string(++n) + ".KXB";
        Args import = {"import", path("x.csv"), path(target)};
        import.insert(import.end(), f.import.begin(), f.import.end());
        const Result i = kx(import);
        ASSERT_EQ(i.code, 0) << i.err;
        EXPECT_EQ(readBytes(file(target)), readBytes(file("SRC.KXB")));
        EXPECT_EQ(readBytes(file("N" + std::to_string(n) + ".KXR")), readBytes(file("SRC.KXR")));
    }

    const std::string plain = kx({"dump", path("SRC.KXB")}).out;
    // The plain dump writes such cells unchanged.
    EXPECT_NE(plain.find(",=1+1,"), std::string::npos);
    EXPECT_NE(plain.find(",'Tis Pity,"), std::string::npos);
    const std::string sheet = kx({"dump", path("SRC.KXB"), "--spreadsheet"}).out;
    // rfind at position 0 is a starts-with check. --spreadsheet alone writes semicolons and keeps
    // the shelf name's byte as the library stores it.
    EXPECT_EQ(sheet.rfind("Name;Kurzbezeichnung;LetzteNummer\r\nRomane;RO;5\r\n"
                          "Sachb\xFC"
                          "cher, alt;SA;1\r\n\r\n",
                          0),
              0u)
        << sheet;
    // Each risky cell gets a leading apostrophe, a cell holding the delimiter or a line break is
    // quoted with its inner quotes doubled, and a cell beginning with a letter is left alone.
    for (const char* cell : {";'=1+1;", ";\"'=A1\r\nZeile 2\";", ";'+49 30 1234;", ";'-ismus;",
                             ";'@home;", ";''Tis Pity;",
                             ";\"\xDC"
                             "ber; Komma, \"\"Zitat\"\" \x96 Ende\";",
                             "M\xFCller, J\xFCrgen;"})
        EXPECT_NE(sheet.find(cell), std::string::npos) << cell;
}
