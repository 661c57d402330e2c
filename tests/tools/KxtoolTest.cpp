/*
 * Tests the kxtool commands gen, check and dump, and how kxtool reports success and failure. Most
 * tests run kx in the test's process, with string streams for output. Some start the built binary
 * through std::system to see real exit statuses, redirections, FIFOs and a full disk. A library is
 * a pair of files, works .kxb and shelves .kxr. They are written either by gen or by hand through
 * pair, which packs entries unchecked so that disorder, duplicates and bad fields reach check and
 * dump. Each test owns a fresh temporary folder through KxtoolTest.
 */
#include "tools/kxtool/Command.h"
#include "tools/kxtool/ToolSupport.h"

#include "core/ShelfList.h"
#include "core/WorkRecord.h"
#include "storage/CollectionFormat.h"
#include "storage/LibraryLock.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/HostileJournals.h"
#include "tests/tools/KxtoolRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace katalox;
namespace fs = std::filesystem;

namespace {

using Result = katalox::testing::KxResult;
using katalox::testing::kx;
using katalox::testing::readBytes;
using katalox::testing::writeBytes;

// Counts newline characters, and the tests take that as the number of lines. Text without a final
// newline therefore counts one line short.
int lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Packs one work with only authors, title and call number set; clear comes first so every other
// field is empty.
std::string work(std::string_view autoren, std::string_view signatur,
                 std::string_view titel = "T") {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, titel);
    setField(r, WorkField::Signatur, signatur);
    return packWork(r);
}

// File bytes with the entries in the given order, checked or not.
std::string fileOf(const std::vector<std::string>& entries) {
    PackedCollection c;
    for (const std::string& e : entries)
        c.appendUnchecked(e);
    return writeCollection(&c);
}

// m_dir is initialised from m_tmp, so m_tmp must stay declared before it.
class KxtoolTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_tmp.file(name); }
    // Writes base.kxb and base.kxr, both with lower-case extensions, into the test's folder.
    void pair(const std::string& base, const std::vector<std::string>& works,
              const std::vector<std::string>& shelves) {
        writeBytes(m_dir / (base + ".kxb"), fileOf(works));
        writeBytes(m_dir / (base + ".kxr"), fileOf(shelves));
    }

    katalox::testing::TempDir m_tmp{"kxtool-test"};
    fs::path m_dir = m_tmp.path();
};

// One field separator as a string, for joining a shelf entry of name, code and LetzteNummer.
const std::string S(1, kFieldSeparator);

} // namespace

// The same seed and shelf count, given in another option order, must give byte-identical works and
// shelves files; seed 43 must give different works. check then accepts the result. A scan of all
// 300 entries must find the awkward cases gen is expected to produce: an entry of the longest
// size, ü, CRLF inside a field and several authors in one work.
TEST_F(KxtoolTest, GenIsDeterministicAndValid) {
    ASSERT_EQ(kx({"gen", "300", path("a.kxb"), "--seed", "42", "--shelves", "4"}).code, 0);
    ASSERT_EQ(kx({"gen", "300", path("b.kxb"), "--shelves", "4", "--seed", "42"}).code, 0);
    ASSERT_EQ(kx({"gen", "300", path("c.kxb"), "--seed", "43", "--shelves", "4"}).code, 0);
    EXPECT_EQ(readBytes(m_dir / "a.kxb"), readBytes(m_dir / "b.kxb"));
    EXPECT_EQ(readBytes(m_dir / "a.kxr"), readBytes(m_dir / "b.kxr"));
    EXPECT_NE(readBytes(m_dir / "a.kxb"), readBytes(m_dir / "c.kxb"));

    const Result check = kx({"check", path("a.kxb")});
    EXPECT_EQ(check.code, 0) << check.out;
    EXPECT_NE(check.out.find("valid (300 works, 4 shelves)"), std::string::npos);

    CollectionImage image;
    const std::string bytes = readBytes(m_dir / "a.kxb");
    ASSERT_TRUE(readCollection(bytes, CollectionKind::Works, image));
    ASSERT_EQ(image.entries.size(), 300u);
    EXPECT_EQ(image.capacity, 300); // 10 + 5k reaches 300 exactly
    bool longest = false, umlaut = false, crlf = false, severalAuthors = false;
    for (std::string_view e : image.entries) {
        longest |= e.size() == maxEntryLength(CollectionKind::Works) - 10 + 4; // RO-nn call numbers
        umlaut |= e.find('\xFC') != std::string_view::npos;
        crlf |= e.find("\r\n") != std::string_view::npos;
        WorkRecord r;
        unpackWork(e, r);
        severalAuthors |= fieldText(r, WorkField::Autoren).find(", ") != std::string_view::npos;
        ASSERT_TRUE(hasLetterOrDigit(r.Verlag, 60));
        ASSERT_GE(fieldText(r, WorkField::Jahr).size(), 4u);
    }
    EXPECT_TRUE(longest);
    EXPECT_TRUE(umlaut);
    EXPECT_TRUE(crlf);
    EXPECT_TRUE(severalAuthors);
}

// The same seed gives the same library whichever compiler built kxtool: the
// random draws are taken in an order the program fixes (clang and gcc take
// the operands of one expression in different orders).
TEST_F(KxtoolTest, GenGivesTheSameLibraryWhicheverCompilerBuiltIt) {
    // Seed 3 with three works on one shelf fixes these exact strings. Any change in the order of
    // random draws changes them. The entries come out in catalogue order, which here is RO-3,
    // RO-2, RO-1.
    ASSERT_EQ(kx({"gen", "3", path("s.kxb"), "--seed", "3", "--shelves", "1"}).code, 0);
    CollectionImage image;
    const std::string bytes = readBytes(m_dir / "s.kxb");
    ASSERT_TRUE(readCollection(bytes, CollectionKind::Works, image));
    std::vector<std::string> works;
    for (std::string_view e : image.entries) {
        WorkRecord r;
        unpackWork(e, r);
        works.push_back(std::string(fieldText(r, WorkField::Signatur)) + " " +
                        std::string(fieldText(r, WorkField::Autoren)) + ": " +
                        std::string(fieldText(r, WorkField::Titel)));
    }
    // Windows-1252: \xC4 \xD6 \xDC \xE4 \xF6 \xFC \xDF are Ä Ö Ü ä ö ü ß.
    EXPECT_EQ(works, (std::vector<std::string>{
                         "RO-3 Elke Kr\xFCger, Sm\xE4la D\xFCrr, \xD6mer Kr\xFCger: "
                         "Einf\xFChrung in die Gr\xE4"
                         "ber Thrakiens",
                         "RO-2 Klaus Hoffmann, Ute Sauerbruch, J\xF6rg Grossmann: "
                         "Einf\xFChrung in die K\xFC"
                         "chenkr\xE4uter",
                         "RO-1 Wolfgang Weiss: Die Kunst der Fl\xF6\xDF"
                         "erei",
                     }));
}

// Zero works with zero shelves is accepted, while five works with zero shelves is refused below.
// Both files must be the same nine bytes. The upper-case .KXB gives an upper-case .KXR.
TEST_F(KxtoolTest, GenOfNoWorksWritesEmptyCollections) {
    const Result r = kx({"gen", "0", path("LEER.KXB"), "--shelves", "0"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string empty("\xE8\x03\x00\x00\x0A\x00\x05\x00\x00", 9);
    EXPECT_EQ(readBytes(m_dir / "LEER.KXB"), empty);
    EXPECT_EQ(readBytes(m_dir / "LEER.KXR"), empty);
}

// 16379 works and 676 shelves must be accepted and pass check; the argument test below refuses
// 16380 works and 677 shelves.
TEST_F(KxtoolTest, GenCanFillTheCatalogue) {
    ASSERT_EQ(kx({"gen", "16379", path("voll.kxb"), "--shelves", "676"}).code, 0);
    const Result check = kx({"check", path("voll.kxb")});
    EXPECT_EQ(check.code, 0) << check.out.substr(0, 500);
    EXPECT_NE(check.out.find("valid (16379 works, 676 shelves)"), std::string::npos) << check.out;
}

// Wrong usage exits 2, a failure 1; either way one line on stderr and no file.
TEST_F(KxtoolTest, ArgumentErrorsGiveOneLineAndTheirExitStatus) {
    // Each row pairs arguments with the expected status. Only the folder that does not exist is a
    // failure (1); every other row is wrong usage (2).
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"frobnicate"}, 2},
        {{"gen"}, 2},
        {{"gen", "5"}, 2},
        {{"gen", "16380", path("x.kxb")}, 2},
        {{"gen", "-1", path("x.kxb")}, 2},
        {{"gen", "zehn", path("x.kxb")}, 2},
        {{"gen", "5", path("x.kxb"), "--shelves", "0"}, 2},
        {{"gen", "5", path("x.kxb"), "--shelves", "677"}, 2},
        {{"gen", "5", path("x.kxb"), "--seed"}, 2},
        {{"gen", "5", path("x.kxb"), "--seed", "x"}, 2},
        {{"gen", "5", path("no/folder/x.kxb")}, 1},
        {{"dump"}, 2},
        {{"dump", "a", "b"}, 2},
        {{"check"}, 2},
    };
    for (const auto& [args, status] : cases) {
        const Result r = kx(args);
        std::string what;
        for (const auto& a : args)
            what += a + " ";
        EXPECT_EQ(r.code, status) << what;
        EXPECT_EQ(lines(r.err), 1) << what << r.err;
        EXPECT_EQ(r.err.rfind("kxtool: ", 0), 0u) << what;
        EXPECT_EQ(r.out, "") << what;
    }
    // With no command at all, the usage line comes back with exit 2. After every case above, x.kxb
    // must still not exist.
    const Result none = kx({});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("usage: kxtool COMMAND"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "x.kxb"));
    const Result help = kx({"help"});
    EXPECT_EQ(help.code, 0);
    // help must list each command on a line indented by two spaces.
    for (const char* c : {"gen", "dump", "check"})
        EXPECT_NE(help.out.find(std::string("  ") + c + " "), std::string::npos);
}

// dump writes the shelves table, a blank line, then the works table, with CRLF line ends and
// Windows-1252 turned into UTF-8. A field holding a comma, a quote or a line break is quoted, and
// inner quotes are doubled: "Der ""groß…".
TEST_F(KxtoolTest, DumpWritesBothTablesAsCsv) {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, "M\xFCller, Hans");
    setField(r, WorkField::Titel,
             "Der \"gro\xDF"
             "e\" Plan \x80");
    setField(r, WorkField::Bemerkung, "Zeile 1\r\nZeile 2");
    setField(r, WorkField::Jahr, "1999");
    setField(r, WorkField::Signatur, "RO-1");
    pair("d", {packWork(r), work("Zola", "SF-2")},
         {"Romane" + S + "RO" + S + "1", "Sachb\xFC"
                                         "cher, alt" +
                                             S + "SF" + S + "2"});
    const Result d = kx({"dump", path("d.kxb")});
    ASSERT_EQ(d.code, 0) << d.err;
    EXPECT_EQ(d.err, "");
    EXPECT_EQ(d.out, "Name,Kurzbezeichnung,LetzteNummer\r\n"
                     "Romane,RO,1\r\n"
                     "\"Sachb\xC3\xBC"
                     "cher, alt\",SF,2\r\n"
                     "\r\n"
                     "Autoren,Titel,Jahr,Ort,Verlag,Herausgeber,Schlagworte,Bemerkung,Band,Auflage,"
                     "Jahrgang,Heftnummer,Seiten,Signatur\r\n"
                     "\"M\xC3\xBCller, Hans\",\"Der \"\"gro\xC3\x9F"
                     "e\"\" Plan \xE2\x82\xAC\",1999,,,,,"
                     "\"Zeile 1\r\nZeile 2\",,,,,,RO-1\r\n"
                     "Zola,T,,,,,,,,,,,,SF-2\r\n");
}

// The works file is in lower case and the shelves file in upper case; dump must still find the
// pair.
TEST_F(KxtoolTest, DumpFindsAShelvesFileThatDiffersInCase) {
    writeBytes(m_dir / "k.kxb", fileOf({work("A", "RO-1")}));
    writeBytes(m_dir / "K.KXR", fileOf({"Romane" + S + "RO" + S + "1"}));
    EXPECT_EQ(kx({"dump", path("k.kxb")}).code, 0);
}

TEST_F(KxtoolTest, DumpRefusesAnUnreadablePairWithOneLine) {
    const std::string good = fileOf({work("A", "RO-1")});
    const std::string shelves = fileOf({"Romane" + S + "RO" + S + "1"});
    struct Case {
        const char* what;
        std::string works, shelves; // "-" for no file
        const char* blamed;         // the file named in the message
        const char* reason;
    };
    // Each case states which file the one-line message must blame, as the prefix "kxtool: <path>:
    // ". "wrong type" changes the first two bytes of an otherwise valid works file.
    const Case cases[] = {
        {"no works file", "-", shelves, "p.kxb", "cannot be opened"},
        {"wrong type", "\xE9\x03" + good.substr(2), shelves, "p.kxb", "type number 1001"},
        {"short works file", good.substr(0, good.size() - 3), shelves, "p.kxb",
         "ends inside entry 1"},
        {"no shelves file", good, "-", "p.kxr", "cannot be opened"},
        {"bad LetzteNummer", good, fileOf({"Romane" + S + "RO" + S + "x"}), "p.kxr",
         "LetzteNummer"},
        {"trailing byte", good + "!", shelves, "p.kxb", "1 bytes after the end"},
    };
    // Both files are removed first, so no file from the previous case survives into a case meant
    // to lack it.
    for (const Case& c : cases) {
        fs::remove(m_dir / "p.kxb");
        fs::remove(m_dir / "p.kxr");
        if (c.works != "-")
            writeBytes(m_dir / "p.kxb", c.works);
        if (c.shelves != "-")
            writeBytes(m_dir / "p.kxr", c.shelves);
        const Result r = kx({"dump", path("p.kxb")});
        EXPECT_EQ(r.code, 1) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(lines(r.err), 1) << c.what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("kxtool: " + path(c.blamed) + ": ", 0), 0u)
            << c.what << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
    }
}

// check writes its findings to standard output and exits 1. Each case must show every listed
// problem, and the line count must equal the problems plus one, so no extra problem may be
// reported.
TEST_F(KxtoolTest, CheckListsEveryProblem) {
    const std::string ro = "Romane" + S + "RO" + S + "3";
    const std::string sf = "Science Fiction" + S + "SF" + S + "1";
    struct Case {
        const char* what;
        std::vector<std::string> works, shelves;
        std::vector<std::string> problems; // each must be in the output
    };
    const Case cases[] = {
        {"out of order",
         {work("B", "RO-1"), work("A", "RO-2")},
         {ro},
         {"p.kxb: entry 2: out of order after entry 1"}},
        {"equal entries",
         {work("A", "RO-1"), work("a", "ro-1")},
         {ro},
         {"entry 2: equal to entry 1", "call number \"ro-1\" is not a shelf code"}},
        {"field too long",
         {"A" + S + std::string(61, 'T') + std::string(12, kFieldSeparator) + "RO-1"},
         {ro},
         {"entry 1: field Titel longer than 60 characters"}},
        {"unknown shelf code", {work("A", "XY-1")}, {ro}, {"no shelf has the code XY of XY-1"}},
        {"number behind",
         {work("A", "RO-1"), work("B", "RO-7"), work("C", "SF-2")},
         {ro, sf},
         {"shelf \"Romane\" has LetzteNummer 3 but RO-7 is in use",
          "shelf \"Science Fiction\" has LetzteNummer 1 but SF-2 is in use"}},
        {"no call number", {work("A", "")}, {ro}, {"call number \"\" is not a shelf code"}},
        {"duplicate call number",
         {work("A", "RO-1"), work("B", "RO-1")},
         {ro},
         {"call number RO-1 also in entry 1"}},
        {"shared code",
         {work("A", "RO-1")},
         {ro, "Romane alt" + S + "ro" + S + "0"},
         {"code \"ro\" also used by entry 1"}},
        {"code not in upper case",
         {work("A", "RO-1")},
         {"Lyrik" + S + "ly" + S + "0", ro},
         {"p.kxr: entry 1: code \"ly\" is not two letters in upper case"}},
        {"shared name",
         {work("A", "RO-1")},
         {ro, "ROMANE" + S + "SF" + S + "0"},
         {"name \"ROMANE\" also used by entry 1"}},
        {"names from the file are shown with control bytes escaped",
         {work("A", "R\x1B-1")},
         {"R\x1B[2Jmane" + S + "RO" + S + "1", "r\x1B[2JMANE" + S + "SF" + S + "0"},
         {"name \"r\\x1B[2JMANE\" also used by entry 1",
          "call number \"R\\x1B-1\" is not a shelf code"}},
        {"shelf problems and work problems together",
         {work("B", "RO-1"), work("A", "RO-2")},
         {"Romane" + S + "RO"},
         {"p.kxb: entry 2: out of order", "p.kxr: entry 1: 2 fields instead of 3"}},
    };
    for (const Case& c : cases) {
        pair("p", c.works, c.shelves);
        const Result r = kx({"check", path("p.kxb")});
        EXPECT_EQ(r.code, 1) << c.what;
        for (const std::string& p : c.problems)
            EXPECT_NE(r.out.find(p), std::string::npos) << c.what << ":\n" << r.out;
        EXPECT_EQ(lines(r.out), static_cast<int>(c.problems.size()) + 1) << c.what << ":\n"
                                                                         << r.out;
    }

    // Gaps in the numbers (RO-2 unused) and a LetzteNummer above the highest number in use are not
    // problems: exit 0.
    pair("ok", {work("A", "RO-1"), work("B", "RO-3"), work("C", "SF-1")}, {ro, sf});
    const Result ok = kx({"check", path("ok.kxb")});
    EXPECT_EQ(ok.code, 0) << ok.out;

    // With neither file present, both are reported as unopenable, on standard output like the
    // other problems.
    const Result missing = kx({"check", path("none.kxb")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.out.find("none.kxb: cannot be opened"), std::string::npos);
    EXPECT_NE(missing.out.find("none.kxr: cannot be opened"), std::string::npos);

    // A works file of only two zero bytes must still fail check.
    writeBytes(m_dir / "z.kxb", std::string(2, '\0'));
    writeBytes(m_dir / "z.kxr", fileOf({ro}));
    EXPECT_EQ(kx({"check", path("z.kxb")}).code, 1);
}

// Runs the built binary. sh returns the exit status, or -1 when the process did not exit normally,
// such as when killed by a signal.
TEST_F(KxtoolTest, TheBinaryReportsThroughExitCodeAndStderr) {
    const std::string bin = KXTOOL_BINARY;
    const auto sh = [](const std::string& cmd) {
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(sh(bin + " gen 20 " + path("b.kxb") + " --seed 3 > /dev/null"), 0);
    EXPECT_EQ(sh(bin + " check " + path("b.kxb") + " > /dev/null"), 0);
    EXPECT_EQ(sh(bin + " dump " + path("b.kxb") + " > " + path("out.csv")), 0);
    EXPECT_EQ(lines(readBytes(m_dir / "out.csv")), 2 + 6 + 1 + 20 + 6); // Bemerkung lines too
    // Bytes that are no collection: dump must exit 1, leave the redirected output empty and write
    // one line to stderr.
    writeBytes(m_dir / "b.kxb", "kaputt");
    EXPECT_EQ(
        sh(bin + " dump " + path("b.kxb") + " > " + path("out.csv") + " 2> " + path("err.txt")), 1);
    EXPECT_EQ(readBytes(m_dir / "out.csv"), "");
    EXPECT_EQ(lines(readBytes(m_dir / "err.txt")), 1);
    EXPECT_EQ(sh(bin + " check " + path("b.kxb") + " > /dev/null"), 1);
    // The binary with no command exits 2.
    EXPECT_EQ(sh(bin + " > /dev/null 2>&1"), 2);
}

// gen refuses a library another program holds locked, naming the holder, and
// writes nothing; once the lock is free it writes.
TEST_F(KxtoolTest, GenRefusesALockedLibrary) {
    ASSERT_EQ(kx({"gen", "3", path("l.kxb")}).code, 0);
    const std::string before = readBytes(m_dir / "l.kxb");
    PosixFileSystem files;
    // The child takes the lock through its own PosixFileSystem, then runs gen in the same process.
    // gen must refuse with exit 1 in one line that names the child's pid as the holder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program: a lock of its own process.
        PosixFileSystem own;
        const LibraryLock lock = LibraryLock::take(path("l.kxb"), own);
        const Result r = kx({"gen", "9", path("l.kxb"), "--seed", "5"});
        const bool named = r.err.find("in use by another program (process " +
                                      std::to_string(getpid())) != std::string::npos;
        // The conditions are checked in turn, and the first that fails picks the exit code the
        // parent's message explains.
        _exit(!lock.held() ? 3 : r.code != 1 ? 4 : !named ? 5 : lines(r.err) != 1 ? 6 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no lock, 4: exit code, 5: holder, 6: lines";
    // The refused gen must have left the works file untouched.
    EXPECT_EQ(readBytes(m_dir / "l.kxb"), before);
    // The holder has ended: its lock goes with it.
    EXPECT_EQ(kx({"gen", "9", path("l.kxb"), "--force"}).code, 0);
    EXPECT_NE(readBytes(m_dir / "l.kxb"), before);
}

// A FIFO in place of either file is refused at once: exit code 1, no hang.
TEST_F(KxtoolTest, AFifoInPlaceOfAFileIsRefusedAtOnce) {
    const std::string bin = KXTOOL_BINARY;
    ASSERT_EQ(kx({"gen", "3", path("f.kxb")}).code, 0);
    // Each file of the pair is replaced in turn by a FIFO. timeout ends a hung command with status
    // 124, which fails the expected 1. The original bytes are restored afterwards.
    for (const char* odd : {"f.kxb", "f.kxr"}) {
        SCOPED_TRACE(odd);
        const std::string keep = readBytes(m_dir / odd);
        fs::remove(m_dir / odd);
        ASSERT_EQ(mkfifo(path(odd).c_str(), 0644), 0);
        for (const char* command : {"check", "dump", "list"}) {
            const std::string extra = command == std::string("list") ? " autoren" : "";
            const int status = std::system(("timeout 10 " + bin + " " + command + " " +
                                            path("f.kxb") + extra + " > /dev/null 2>&1")
                                               .c_str());
            EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << command << " (124: hung)";
        }
        fs::remove(m_dir / odd);
        writeBytes(m_dir / odd, keep);
    }
}

// gen over an existing library (either file of it) refuses and leaves both files
// as they were; --force replaces the library.
TEST_F(KxtoolTest, GenReplacesAnExistingLibraryOnlyWithForce) {
    ASSERT_EQ(kx({"gen", "20", path("old.kxb"), "--seed", "7"}).code, 0);
    const std::string works = readBytes(m_dir / "old.kxb");
    const std::string shelves = readBytes(m_dir / "old.kxr");

    // Without --force, gen refuses with this exact message and both old files stay byte for byte.
    const Result refused = kx({"gen", "5", path("old.kxb")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "kxtool: " + path("old.kxb") + " exists; --force replaces the library\n");
    EXPECT_EQ(readBytes(m_dir / "old.kxb"), works);
    EXPECT_EQ(readBytes(m_dir / "old.kxr"), shelves);

    // A shelves file alone (in another letter case) is a library too.
    fs::copy_file(m_dir / "old.kxr", m_dir / "LONE.KXR");
    // Only LONE.KXR exists, yet gen on lone.kxb refuses and creates no works file.
    EXPECT_EQ(kx({"gen", "5", path("lone.kxb")}).code, 1);
    EXPECT_FALSE(fs::exists(m_dir / "lone.kxb"));
    EXPECT_EQ(readBytes(m_dir / "LONE.KXR"), shelves);

    const Result forced = kx({"gen", "5", path("old.kxb"), "--force"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    // The replaced library has the 5 new works and 6 shelves, as no --shelves was given.
    EXPECT_NE(kx({"check", path("old.kxb")}).out.find("valid (5 works, 6 shelves)"),
              std::string::npos);
}

// Output that cannot be written is a failure for every command: exit 1 and one
// line on stderr saying so, also after the command itself did its work.
TEST_F(KxtoolTest, EveryCommandFailsWhenItsOutputCannotBeWritten) {
    // Writes to /dev/full fail with "no space left on device", so every command's output fails
    // while stderr goes to a file.
    const std::string bin = KXTOOL_BINARY;
    ASSERT_EQ(kx({"gen", "30", path("lib.kxb")}).code, 0);
    writeBytes(m_dir / "lib.csv", kx({"dump", path("lib.kxb")}).out);
    const std::vector<std::string> commands = {
        "check " + path("lib.kxb"),
        "gen 5 " + path("new.kxb"),
        "import " + path("lib.csv") + " " + path("imported.kxb"),
        "dump " + path("lib.kxb"),
        "search " + path("lib.kxb"),
        "list " + path("lib.kxb") + " autoren",
        "help",
        "dump --help",
        "--version",
    };
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // gen and import create new files, so they skip the first run with working output; that
        // run would create the file and make the second run refuse it as existing.
        const bool writes = command.rfind("gen", 0) == 0 || command.rfind("import", 0) == 0;
        if (!writes) {
            ASSERT_EQ(std::system((bin + " " + command + " > /dev/null").c_str()), 0)
                << "runs with a working output";
        }
        const int status =
            std::system((bin + " " + command + " > /dev/full 2> " + path("err.txt")).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string err = readBytes(m_dir / "err.txt");
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_EQ(err.rfind("kxtool: the output cannot be written", 0), 0u) << err;
    }
    // gen and import did their work before the report could not be printed.
    EXPECT_EQ(kx({"check", path("new.kxb")}).code, 0);
    EXPECT_EQ(kx({"check", path("imported.kxb")}).code, 0);
}

// An error that escapes a command ends it with one line and exit 1, not an abort.
TEST_F(KxtoolTest, AnEscapedErrorGivesOneLineAndExit1) {
    // A stream buffer whose overflow throws. With badbit in exceptions, the ostream passes the
    // exception on, so run itself must catch it. The message must come out with the escape byte
    // shown as \x1B.
    struct Throwing : std::streambuf {
        int overflow(int) override { throw std::runtime_error("the disk is on fire\x1B[2J"); }
    } buffer;
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    kxtool::Io io{out, err};
    ASSERT_EQ(kx({"gen", "3", path("t.kxb")}).code, 0);
    EXPECT_EQ(kxtool::run({"list", path("t.kxb"), "titel"}, io), 1);
    EXPECT_EQ(err.str(), "kxtool: the disk is on fire\\x1B[2J\n");
}

// check, dump, search and list leave every journal that is not the library's
// alone, touch nothing elsewhere, and refuse the library naming the journal;
// a journal cut short is a save that renamed nothing yet.
TEST_F(KxtoolTest, AJournalThatIsNotTheLibrarysIsNamedAndLeftAlone) {
    // hostileJournals places things beside the library per case. victim.conf in the other folder
    // and the works bytes must never change. In refused cases the exit is 1, the output names
    // LIB.KXB-journal and the journal is still there.
    const fs::path lib = m_dir / "lib", other = m_dir / "other";
    const std::string works = (lib / "LIB.KXB").string();
    const std::string victim = (other / "victim.conf").string();
    for (const katalox::testing::HostileJournal& c :
         katalox::testing::hostileJournals(lib, other)) {
        SCOPED_TRACE(c.what);
        // Fresh folders for each case, so nothing planted earlier carries over.
        fs::remove_all(lib);
        fs::remove_all(other);
        fs::create_directories(lib);
        fs::create_directories(other);
        writeBytes(other / "victim.conf", "keep me\n");
        ASSERT_EQ(kx({"gen", "5", works}).code, 0);
        const std::string before = readBytes(lib / "LIB.KXB");
        c.plant();
        for (const char* command : {"check", "dump", "list", "search"}) {
            SCOPED_TRACE(command);
            std::vector<std::string> args{command, works};
            if (std::string(command) == "list")
                args.push_back("autoren");
            const Result r = kx(args);
            EXPECT_EQ(readBytes(other / "victim.conf"), "keep me\n");
            EXPECT_EQ(readBytes(lib / "LIB.KXB"), before);
            if (c.refused) {
                EXPECT_EQ(r.code, 1);
                EXPECT_NE((r.out + r.err).find("LIB.KXB-journal"), std::string::npos)
                    << r.out << r.err;
                EXPECT_TRUE(fs::exists(lib / "LIB.KXB-journal"));
            } else {
                EXPECT_EQ(r.code, 0) << r.err;
            }
        }
    }
}

// Texts from a library reach the terminal with their control characters
// escaped: a title cannot clear the screen or retitle the window.
TEST_F(KxtoolTest, SearchAndListShowControlCharactersEscaped) {
    pair("esc", {work("Autor\x1b[2J", "RO-1", "Titel\x1b]0;x\x07\x81")},
         {"Romane" + S + "RO" + S + "1"});
    const std::string works = path("esc.kxb");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"search", works},
                                                 {"list", works, "autoren"},
                                                 {"list", works, "titel"}}) {
        const Result r = kx(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('\x07'), std::string::npos) << r.out;
    }
    EXPECT_EQ(kx({"list", works, "autoren"}).out, "Autor\\x1B[2J\n");
    EXPECT_EQ(kx({"list", works, "titel"}).out, "Titel\\x1B]0;x\\x07\\u0081\n");
    // dump stays byte for byte, for import.
    EXPECT_NE(kx({"dump", works}).out.find("Titel\x1b]0;x\x07"), std::string::npos);
}
