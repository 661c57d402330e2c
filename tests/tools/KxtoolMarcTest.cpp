// kxtool's MARC 21, RIS and BibTeX import and dump and its fetch, run in the
// test's process with the YAZ codec, the imports also as kxtool runs them (the
// module kxtool-marcxml.so, the program kxtool-marc), and through the
// programs for what joins them (the pipe from fetch to import) and where kxtool
// finds its parts.
#include "tools/kxtool/Command.h"
#include "tools/kxtool/CsvTable.h"
#include "tools/kxtool/HelperCodec.h"
#include "tools/kxtool/YazCodec.h"

#include "core/FieldWidths.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using katalox::testing::readBytes;
using katalox::testing::writeBytes;

struct Result {
    int code;
    std::string out, err;
};

// kxtool with the MARC codec given.
Result kxWith(kxtool::MarcCodec& codec, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    kxtool::Io io{out, err, &codec};
    const int code = kxtool::run(args, io);
    return {code, out.str(), err.str()};
}

// kxtool with the YAZ codec in this process.
Result kxm(const std::vector<std::string>& args) {
    kxtool::YazCodec codec;
    return kxWith(codec, args);
}

// A shell command's exit status and standard output.
Result shell(const std::string& command) {
    Result r{-1, {}, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.out.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The works section of `dump` (the CSV after the shelves), one line each.
std::vector<std::string> workLines(const std::string& dump) {
    std::vector<std::string> lines;
    const std::size_t start = dump.find("\r\n\r\n");
    std::istringstream in(dump.substr(start + 4));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Real-shaped catalogue records, written for these tests after the pattern of
// German national library records (ISBD punctuation, names "Nachname, Vorname"
// with dates in $d, relator codes and terms, GND subject chains in 689 with a
// person and dates). ISO 2709 forms are made from it with yaz-marcdump.
const char* const kRecordsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<collection xmlns="http://www.loc.gov/MARC21/slim">
<record>
  <leader>00000nam a2200000 i 4500</leader>
  <controlfield tag="001">100000001</controlfield>
  <datafield tag="100" ind1="1" ind2=" "><subfield code="a">Grass, Günter,</subfield><subfield code="d">1927-2015</subfield><subfield code="e">Verfasser</subfield><subfield code="4">aut</subfield></datafield>
  <datafield tag="245" ind1="1" ind2="4"><subfield code="a">Die Blechtrommel :</subfield><subfield code="b">Roman /</subfield><subfield code="c">Günter Grass</subfield></datafield>
  <datafield tag="250" ind1=" " ind2=" "><subfield code="a">1. Aufl.</subfield></datafield>
  <datafield tag="264" ind1=" " ind2="1"><subfield code="a">Darmstadt ;</subfield><subfield code="a">Neuwied :</subfield><subfield code="b">Luchterhand,</subfield><subfield code="c">[1959]</subfield></datafield>
  <datafield tag="300" ind1=" " ind2=" "><subfield code="a">736 S. ;</subfield><subfield code="c">21 cm</subfield></datafield>
  <datafield tag="650" ind1=" " ind2="7"><subfield code="a">Danzig</subfield><subfield code="2">gnd</subfield></datafield>
  <datafield tag="689" ind1="0" ind2="0"><subfield code="a">Danzig</subfield></datafield>
  <datafield tag="689" ind1="0" ind2="1"><subfield code="a">Kleinbürgertum</subfield></datafield>
  <datafield tag="689" ind1="1" ind2="0"><subfield code="a">Grass, Günter</subfield><subfield code="d">1927-2015</subfield></datafield>
  <datafield tag="852" ind1=" " ind2=" "><subfield code="h">RO-7</subfield></datafield>
</record>
<record>
  <leader>00000nam a2200000 i 4500</leader>
  <controlfield tag="001">100000002</controlfield>
  <datafield tag="100" ind1="1" ind2=" "><subfield code="a">Szymborska, Wisława,</subfield><subfield code="d">1923-2012</subfield><subfield code="4">aut</subfield></datafield>
  <datafield tag="245" ind1="1" ind2="0"><subfield code="a">Widok z ziarnkiem piasku :</subfield><subfield code="b">wiersze = Hundert Gedichte /</subfield></datafield>
  <datafield tag="264" ind1=" " ind2="1"><subfield code="a">Poznań :</subfield><subfield code="b">Wydawnictwo a5,</subfield><subfield code="c">1996</subfield></datafield>
  <datafield tag="300" ind1=" " ind2=" "><subfield code="a">XIV, 221 S.</subfield></datafield>
  <datafield tag="500" ind1=" " ind2=" "><subfield code="a">Polnisch und deutsch.</subfield></datafield>
  <datafield tag="689" ind1="0" ind2="0"><subfield code="a">Lyrik</subfield></datafield>
  <datafield tag="689" ind1="0" ind2="1"><subfield code="a">Kraków</subfield></datafield>
  <datafield tag="700" ind1="1" ind2=" "><subfield code="a">Dedecius, Karl,</subfield><subfield code="d">1921-2016</subfield><subfield code="e">Herausgeber</subfield><subfield code="4">edt</subfield></datafield>
  <datafield tag="700" ind1="1" ind2=" "><subfield code="a">Bereska, Henryk,</subfield><subfield code="e">Übersetzer</subfield><subfield code="4">trl</subfield></datafield>
  <datafield tag="852" ind1=" " ind2=" "><subfield code="h">LY-4</subfield></datafield>
</record>
<record>
  <leader>00000nam a2200000 i 4500</leader>
  <controlfield tag="001">100000003</controlfield>
  <datafield tag="100" ind1="1" ind2=" "><subfield code="a">Müller, Jürgen</subfield><subfield code="4">aut</subfield></datafield>
  <datafield tag="245" ind1="1" ind2="0"><subfield code="a">Stadtbahnen in Süddeutschland :</subfield><subfield code="b">Geschichte und Gegenwart /</subfield></datafield>
  <datafield tag="250" ind1=" " ind2=" "><subfield code="a">2., überarb. Aufl.</subfield></datafield>
  <datafield tag="264" ind1=" " ind2="1"><subfield code="a">Gießen :</subfield><subfield code="b">Verlag Grünwald,</subfield><subfield code="c">2003</subfield></datafield>
  <datafield tag="300" ind1=" " ind2=" "><subfield code="a">XII, 345 S. :</subfield><subfield code="b">Ill.</subfield></datafield>
  <datafield tag="490" ind1="1" ind2=" "><subfield code="a">Verkehrsgeschichte</subfield><subfield code="v">Bd. 3</subfield></datafield>
  <datafield tag="500" ind1=" " ind2=" "><subfield code="a">Mit Literaturverzeichnis</subfield></datafield>
  <datafield tag="650" ind1=" " ind2="7"><subfield code="a">Straßenbahn</subfield></datafield>
  <datafield tag="700" ind1="1" ind2=" "><subfield code="a">Weiß, Käthe</subfield><subfield code="4">aut</subfield></datafield>
  <datafield tag="700" ind1="1" ind2=" "><subfield code="a">Großmann, Renate</subfield><subfield code="e">Hrsg.</subfield></datafield>
  <datafield tag="987" ind1=" " ind2=" "><subfield code="a">7</subfield><subfield code="b">3</subfield></datafield>
</record>
</collection>
)";

// The works the records give (after the base library's nine), as dump writes them.
const std::vector<std::string> kRecordWorks = {
    "Günter Grass,Die Blechtrommel. Roman,1959,Darmstadt,Luchterhand,,\"Danzig, "
    "Kleinbürgertum, Grass, Günter\",,,1,,,736,RO-7",
    "\"Jürgen Müller, Käthe Weiss\",Stadtbahnen in Süddeutschland. Geschichte und "
    "Gegenwart,2003,Giessen,Verlag Grünwald,Renate Grossmann,Strassenbahn,Mit "
    "Literaturverzeichnis,3,2,7,3,345,RO-8",
    "\"Wislawa Szymborska, Henryk Bereska\",Widok z ziarnkiem piasku. wiersze = Hundert "
    "Gedichte,1996,Poznan,Wydawnictwo a,Karl Dedecius,\"Lyrik, Krakow\",Polnisch und "
    "deutsch,,,,,221,LY-4",
};

// The same text with the letters MARC-8 holds as a letter and a combining
// mark decomposed, and ß (which MARC-8 lacks) written ss.
std::string forMarc8(std::string text) {
    const std::pair<const char*, const char*> letters[] = {
        {"ä", "a\xCC\x88"}, {"ö", "o\xCC\x88"}, {"ü", "u\xCC\x88"}, {"Ü", "U\xCC\x88"},
        {"ó", "o\xCC\x81"}, {"ń", "n\xCC\x81"}, {"ß", "ss"},
    };
    for (const auto& [from, to] : letters)
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, std::string(from).size(), to);
    return text;
}

class MarcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Romane (RO-1 .. RO-6) and Lyrik (LY-1 .. LY-3) with nine works, as a
        // library made by the window would be.
        ASSERT_EQ(kxm({"gen", "0", path("LIB.KXB"), "--force"}).code, 0);
        writeBytes(file("shelves.csv"),
                   "Name,Kurzbezeichnung,LetzteNummer\r\nRomane,RO,6\r\n"
                   "Lyrik,LY,3\r\n\r\nAutoren,Titel,Jahr,Ort,Verlag,Signatur\r\n"
                   "A,T1,1900,O,V,RO-1\r\nB,T2,1900,O,V,RO-2\r\n"
                   "C,T3,1900,O,V,RO-3\r\nD,T4,1900,O,V,RO-4\r\n"
                   "E,T5,1900,O,V,RO-5\r\nF,T6,1900,O,V,RO-6\r\n"
                   "G,T7,1900,O,V,LY-1\r\nH,T8,1900,O,V,LY-2\r\n"
                   "I,T9,1900,O,V,LY-3\r\n");
        ASSERT_EQ(kxm({"import", path("shelves.csv"), path("LIB.KXB"), "--force"}).code, 0);
        m_base = readBytes(file("LIB.KXB")) + readBytes(file("LIB.KXR"));
    }
    std::string path(const std::string& name) const { return m_tmp.file(name); }
    fs::path file(const std::string& name) const { return m_tmp.path() / name; }
    bool unchanged() const {
        return readBytes(file("LIB.KXB")) + readBytes(file("LIB.KXR")) == m_base;
    }
    // The works the import added (those after the base library's nine works).
    std::vector<std::string> addedWorks() {
        std::vector<std::string> lines = workLines(kxm({"dump", path("LIB.KXB")}).out);
        std::vector<std::string> added;
        for (std::size_t i = 1; i < lines.size(); ++i) // without the header row
            if (lines[i].find(",1900,O,V,") == std::string::npos)
                added.push_back(lines[i].substr(0, lines[i].size() - 1)); // without CR
        return added;
    }
    // yaz-marcdump with the arguments on the file `in`, its output into `out`.
    void marcdump(const std::string& arguments, const std::string& in, const std::string& out) {
        const Result r =
            shell("yaz-marcdump " + arguments + " '" + path(in) + "' > '" + path(out) + "'");
        ASSERT_EQ(r.code, 0) << "yaz-marcdump " << arguments;
    }

    katalox::testing::TempDir m_tmp{"kxtool-marc"};
    std::string m_base;
};

// Where the imports read the records: with YAZ and the MARCXML reader linked
// into the test, or as kxtool does (MARCXML through the module, ISO 2709
// through kxtool-marc, both from the build).
enum class MarcPath { InProcess, AsKxtool };

class MarcImportTest : public MarcTest, public ::testing::WithParamInterface<MarcPath> {
protected:
    Result kx(const std::vector<std::string>& args) {
        if (GetParam() == MarcPath::InProcess)
            return kxm(args);
        kxtool::HelperCodec codec(KXTOOL_MARC_BINARY, KXTOOL_MARCXML_MODULE);
        return kxWith(codec, args);
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, MarcImportTest,
                         ::testing::Values(MarcPath::InProcess, MarcPath::AsKxtool),
                         [](const ::testing::TestParamInfo<MarcPath>& param) {
                             return param.param == MarcPath::InProcess ? "InProcess" : "AsKxtool";
                         });

TEST_P(MarcImportTest, MarcXmlIso2709AndMarc8GiveTheSameWorks) {
    writeBytes(file("records.xml"), kRecordsXml);
    writeBytes(file("records8.xml"), forMarc8(kRecordsXml));
    marcdump("-i marcxml -o marc -f utf-8 -t utf-8", "records.xml", "records.mrc");
    // MARC-8, leader/09 blank as MARC-8 records carry it.
    marcdump("-i marcxml -o marc -f utf-8 -t marc8 -l 9=32", "records8.xml", "records8.mrc");
    const std::string marc8 = readBytes(file("records8.mrc"));
    ASSERT_EQ(marc8[9], ' ');
    ASSERT_NE(marc8.find("\xE8u"), std::string::npos); // ü as MARC-8 umlaut + u

    const struct {
        const char* file;
        const char* format; // nullptr: recognised from the content
    } cases[] = {{"records.xml", "marcxml"},
                 {"records.mrc", "marc"},
                 {"records8.mrc", "marc"},
                 {"records.xml", nullptr},
                 {"records8.mrc", nullptr}};
    for (const auto& c : cases) {
        SetUp();
        std::vector<std::string> args = {"import", path(c.file), path("LIB.KXB"),
                                         "--add",  "--shelf",    "Romane"};
        if (c.format) {
            args.push_back("--format");
            args.push_back(c.format);
        }
        const Result r = kx(args);
        ASSERT_EQ(r.code, 0) << c.file << ": " << r.err;
        EXPECT_EQ(r.out, path("LIB.KXB") + ": 3 works added, 12 in all, 2 shelves\n");
        EXPECT_EQ(addedWorks(), kRecordWorks) << c.file;
        // The changes are warnings, each naming the record and the field.
        EXPECT_NE(r.err.find("RECORD 2 (Widok z ziarnkiem piasku): Autoren: plain forms "
                             "\"ł\" (U+0142) → \"l\""),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("RECORD 2 (Widok z ziarnkiem piasku): Verlag: left out digits"),
                  std::string::npos)
            << r.err;
        // The shelf's last number follows the numbers given and taken.
        const std::string shelves = kx({"dump", path("LIB.KXB")}).out;
        EXPECT_NE(shelves.find("Romane,RO,8\r\n"), std::string::npos) << shelves;
        EXPECT_NE(shelves.find("Lyrik,LY,4\r\n"), std::string::npos) << shelves;
    }
}

TEST_P(MarcImportTest, ARefusedRecordStopsTheImportUnlessSkipBad) {
    std::string xml = kRecordsXml;
    // The second record's year before 1700, the third's call number in use.
    xml.replace(xml.find("<subfield code=\"c\">1996"), 23, "<subfield code=\"c\">1696");
    xml.replace(xml.find("<datafield tag=\"987\""), 0,
                "<datafield tag=\"852\" ind1=\" \" ind2=\" \"><subfield "
                "code=\"h\">RO-2</subfield></datafield>");
    writeBytes(file("bad.xml"), xml);

    const Result strict =
        kx({"import", path("bad.xml"), path("LIB.KXB"), "--add", "--shelf", "Romane"});
    EXPECT_EQ(strict.code, 1);
    EXPECT_TRUE(unchanged());
    EXPECT_NE(strict.err.find("RECORD 2 (Widok z ziarnkiem piasku): Jahr: refused: the year "
                              "1696; a work needs a year from 1700 to 3000\n"),
              std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("RECORD 3 (Stadtbahnen in Süddeutschland): Signatur: refused: "
                              "\"RO-2\" is in use already in the library\n"),
              std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("kxtool: " + path("bad.xml") +
                              ": 2 of 3 records refused; nothing was written\n"),
              std::string::npos)
        << strict.err;

    const Result skipping = kx(
        {"import", path("bad.xml"), path("LIB.KXB"), "--add", "--shelf", "Romane", "--skip-bad"});
    EXPECT_EQ(skipping.code, 0) << skipping.err;
    EXPECT_EQ(addedWorks(), std::vector<std::string>{kRecordWorks[0]});
    EXPECT_NE(skipping.err.find("2 of 3 records refused and left out"), std::string::npos);

    // Nothing sound: exit status 1 even with --skip-bad.
    SetUp();
    const std::string onlyBad = xml.substr(0, xml.find("<record>")) +
                                xml.substr(xml.find("<record>", xml.find("<record>") + 1));
    writeBytes(file("worse.xml"),
               onlyBad.substr(0, onlyBad.find("<record>", onlyBad.find("<record>") + 1)) +
                   "</collection>\n");
    const Result none = kx(
        {"import", path("worse.xml"), path("LIB.KXB"), "--add", "--shelf", "Romane", "--skip-bad"});
    EXPECT_EQ(none.code, 1) << none.err;
    EXPECT_TRUE(unchanged());
}

TEST_P(MarcImportTest, DamagedInputIsOneLine) {
    const struct {
        const char* bytes;
        const char* format;
        const char* message;
    } cases[] = {
        {"<collection><record>", "marcxml", "not MARCXML"},
        {"00100nam a2200037 c 4500short", "marc", "record 1: not an ISO 2709 record"},
        {"@book{key, title = {open", "bibtex", "is not closed"},
        {"TY  - BOOK\r\nER  - \r\n", "ris", ""},
    };
    for (const auto& c : cases) {
        writeBytes(file("in"), c.bytes);
        const Result r = kx({"import", path("in"), path("LIB.KXB"), "--add", "--format", c.format,
                             "--shelf", "Romane"});
        EXPECT_EQ(r.code, 1) << c.bytes;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(unchanged());
    }
    // Records make no library: they are added to one.
    writeBytes(file("records.xml"), kRecordsXml);
    const Result r = kx({"import", path("records.xml"), path("NEW.KXB")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("give --add"), std::string::npos);
    EXPECT_FALSE(fs::exists(file("NEW.KXB")));
}

TEST_P(MarcImportTest, DumpThenImportGivesTheSameWorks) {
    ASSERT_EQ(kx({"gen", "400", path("SRC.KXB")}).code, 0);
    const std::string source = kx({"dump", path("SRC.KXB")}).out;
    ASSERT_NE(source.find(",RO-1\r\n"), std::string::npos);
    for (const char* format : {"marcxml", "marc", "ris", "bibtex"}) {
        fs::remove(file("DST.KXB"));
        fs::remove(file("DST.KXR"));
        ASSERT_EQ(kx({"gen", "0", path("DST.KXB")}).code, 0); // the same six shelves
        const Result dumped = kx({"dump", path("SRC.KXB"), "--format", format});
        ASSERT_EQ(dumped.code, 0) << dumped.err;
        writeBytes(file("works"), dumped.out);
        const Result imported = kx({"import", path("works"), path("DST.KXB"), "--add"});
        ASSERT_EQ(imported.code, 0) << format << ": " << imported.err.substr(0, 2000);
        EXPECT_EQ(imported.err, "") << format;
        // Shelves, call numbers, Jahrgang and all.
        EXPECT_EQ(kx({"dump", path("DST.KXB")}).out, source) << format;
    }
}

// RIS and BibTeX keep the call number and the Jahrgang in fields of their
// own (RIS CN, JG; BibTeX call-number, jahrgang), read back into an empty
// library with the same shelves.
TEST_P(MarcImportTest, RisAndBibtexKeepCallNumbersAndJahrgang) {
    writeBytes(file("records.xml"), kRecordsXml);
    ASSERT_EQ(
        kx({"import", path("records.xml"), path("LIB.KXB"), "--add", "--shelf", "Romane"}).code, 0);
    const std::vector<std::string> added = addedWorks();
    const struct {
        const char* format;
        std::vector<const char*> written; // in the text dump writes
    } cases[] = {
        {"ris",
         {"TY  - BOOK\r\nAU  - Günter Grass\r\n", "JG  - 7\r\nIS  - 3\r\n", "CN  - RO-8\r\n"}},
        {"bibtex",
         {"@book{RO-7,\n  author = {Günter Grass},\n", "  publisher = {Verlag Grünwald},\n",
          "  jahrgang = {7},\n  number = {3},\n", "  call-number = {RO-8},\n"}},
    };
    for (const auto& c : cases) {
        const Result dumped = kx({"dump", path("LIB.KXB"), "--format", c.format});
        ASSERT_EQ(dumped.code, 0);
        for (const char* text : c.written)
            EXPECT_NE(dumped.out.find(text), std::string::npos) << c.format << ": " << text;
        writeBytes(file("works"), dumped.out);
        const std::string empty =
            "Name,Kurzbezeichnung,LetzteNummer\r\nRomane,RO,0\r\nLyrik,LY,0\r\n"
            "\r\nAutoren,Titel,Jahr,Ort,Verlag\r\n";
        writeBytes(file("empty.csv"), empty);
        ASSERT_EQ(kx({"import", path("empty.csv"), path("E.KXB"), "--force"}).code, 0);
        const Result back = kx({"import", path("works"), path("E.KXB"), "--add"});
        ASSERT_EQ(back.code, 0) << c.format << ": " << back.err;
        std::vector<std::string> lines = workLines(kx({"dump", path("E.KXB")}).out);
        ASSERT_EQ(lines.size(), 13u) << c.format; // the header and twelve works
        // The three records' works among them, call numbers and Jahrgang as they were.
        for (const std::string& work : added)
            EXPECT_NE(std::find(lines.begin(), lines.end(), work + "\r"), lines.end())
                << c.format << ": " << work;
    }
}

// yaz-ztest, YAZ's test server, on a free port of 127.0.0.1 for one test.
class ZtestServer {
public:
    ZtestServer() {
        m_port = freePort();
        const std::string listen = "tcp:127.0.0.1:" + std::to_string(m_port);
        const char* argv[] = {"yaz-ztest", "-l", "/dev/null", listen.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "yaz-ztest", &actions, nullptr, const_cast<char**>(argv),
                         environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        // Ready when it takes connections.
        for (int i = 0; i < 100 && m_pid > 0 && !accepts(m_port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~ZtestServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool running() const { return m_pid > 0 && accepts(m_port); }
    int port() const { return m_port; }

    // A port nothing listens on at the moment.
    static int freePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        close(s);
        return ntohs(a.sin_port);
    }
    static bool accepts(int port) {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(s);
        return ok;
    }

private:
    pid_t m_pid = 0;
    int m_port = 0;
};

class FetchTest : public MarcTest {
protected:
    ZtestServer m_server;
    std::string z3950(const char* database = "Default") const {
        return "127.0.0.1:" + std::to_string(m_server.port()) + "/" + database;
    }
    std::string sru(const char* database = "Default") const {
        return "http://127.0.0.1:" + std::to_string(m_server.port()) + "/" + database;
    }
};

TEST_F(FetchTest, Z3950AndSruGiveMarcXml) {
    ASSERT_TRUE(m_server.running());
    for (const std::string& target : {z3950(), sru()}) {
        const Result r = kxm({"fetch", target, "computer", "--max", "3", "--timeout", "10"});
        ASSERT_EQ(r.code, 0) << target << ": " << r.err;
        EXPECT_EQ(r.out.rfind("<collection xmlns=\"http://www.loc.gov/MARC21/slim\">", 0), 0u);
        std::size_t records = 0;
        for (std::size_t at = 0; (at = r.out.find("<record>", at)) != std::string::npos; ++at)
            ++records;
        EXPECT_EQ(records, 3u) << target;
        EXPECT_NE(r.out.find("<subfield code=\"a\">How to program a computer</subfield>"),
                  std::string::npos);
    }
    // -o writes the file; --pqf and --cql pass the query as it stands.
    EXPECT_EQ(
        kxm({"fetch", z3950(), "@attr 1=4 computer", "--pqf", "--max", "1", "-o", path("one.xml")})
            .code,
        0);
    EXPECT_NE(readBytes(file("one.xml")).find("<record>"), std::string::npos);
    EXPECT_EQ(kxm({"fetch", sru(), "title=computer", "--cql", "--max", "1"}).code, 0);
}

TEST_F(FetchTest, FailuresAreOneLineNamingTheTarget) {
    ASSERT_TRUE(m_server.running());
    // A server that takes the connection and never answers.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t length = sizeof a;
    getsockname(silent, reinterpret_cast<sockaddr*>(&a), &length);
    const std::string silentTarget = "127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/Default";
    const std::string closedTarget =
        "127.0.0.1:" + std::to_string(ZtestServer::freePort()) + "/Default";

    const struct {
        std::string target;
        const char* message;
    } cases[] = {
        {silentTarget, "Timeout"},
        {closedTarget, "Connect failed"},
        {z3950("Nix"), "Database unavailable"},
        {sru("Nix"), "Not Found"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const Result r = kxm({"fetch", c.target, "computer", "--timeout", "1"});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_EQ(r.code, 1) << c.target;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("kxtool: fetch " + c.target + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    close(silent);

    // What the command line alone decides is wrong usage.
    EXPECT_EQ(kxm({"fetch", "no-port/Default", "x"}).code, 2);
    EXPECT_EQ(kxm({"fetch", z3950(), "x", "--max", "0"}).code, 2);
    EXPECT_EQ(kxm({"fetch", z3950(), "x", "--cql", "--pqf"}).code, 2);
}

// Through the programs: kxtool runs kxtool-marc for fetch and MARCXML, and
// catalogues a book in one line.
TEST_F(FetchTest, FetchPipedIntoImportCataloguesInOneLine) {
    ASSERT_TRUE(m_server.running());
    const std::string kxtool = KXTOOL_BINARY;
    const Result r = shell(kxtool + " fetch " + z3950() + " computer --max 9 --timeout 10 | " +
                           kxtool + " import - '" + path("LIB.KXB") +
                           "' --add --format marcxml --shelf Lyrik --skip-bad 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("works added, "), std::string::npos) << r.out;
    const std::string dump = kxm({"dump", path("LIB.KXB")}).out;
    EXPECT_NE(dump.find("\"John W. Mairs, Eugene A. Hoerauf\",The Puget Sound Region. a portfolio "
                        "of thematic computer,1974,\"Bellingham, Wash.\",Center for Pacific "
                        "Northwest Studies,,Cartography,"),
              std::string::npos)
        << dump;
}

// kxtool itself needs neither YAZ nor libxml2 nor the shared C++ runtime:
// kxtool-marc links YAZ, the module libxml2 (and no YAZ) and shows only its
// entry.
TEST(KxtoolProgram, LoadsNeitherYazNorLibxml2) {
    const Result r = shell(std::string("readelf -d ") + KXTOOL_BINARY);
    ASSERT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("NEEDED"), std::string::npos);
    EXPECT_EQ(r.out.find("libyaz"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libxml2"), std::string::npos) << r.out;
    // Its C++ runtime is linked in, so that it starts sooner.
    EXPECT_EQ(r.out.find("libstdc++"), std::string::npos) << r.out;
    const Result helper = shell(std::string("readelf -d ") + KXTOOL_MARC_BINARY);
    EXPECT_NE(helper.out.find("libyaz"), std::string::npos);
    const Result module = shell(std::string("readelf -d ") + KXTOOL_MARCXML_MODULE);
    EXPECT_NE(module.out.find("libxml2"), std::string::npos) << module.out;
    EXPECT_EQ(module.out.find("libyaz"), std::string::npos) << module.out;
    // Weak type information of function types ("V _ZTI…", "V _ZTS…") is
    // what the undefined-behaviour sanitizer's function check adds; it is no
    // entry.
    const Result shown = shell(std::string("nm -D --defined-only ") + KXTOOL_MARCXML_MODULE +
                               " | cut -c18- | grep -v '^V _ZT[IS]'");
    EXPECT_EQ(shown.out, "T kxtool_marcxml_interface\n");
}

// kxtool reads MARCXML with the module from its own folder, or from the
// installed package's libexec folder, and starts no program for it; a module
// anywhere else (the current folder, LD_LIBRARY_PATH, PATH) is not loaded.
TEST(KxtoolProgram, LoadsTheMarcXmlModuleFromItsOwnPlaceOnly) {
    katalox::testing::TempDir tmp("kxtool-module");
    const fs::path root = tmp.path();
    ASSERT_EQ(kxm({"gen", "20", tmp.file("SRC.KXB")}).code, 0);
    writeBytes(root / "works.xml", kxm({"dump", tmp.file("SRC.KXB"), "--format", "marcxml"}).out);
    writeBytes(root / "works.mrc", kxm({"dump", tmp.file("SRC.KXB"), "--format", "marc"}).out);
    writeBytes(root / "broken.xml", "<collection><record>");
    // kxtool beside the module but without kxtool-marc; installed; alone; and
    // a folder with only the module.
    const std::pair<fs::path, fs::path> layouts[] = {
        {"beside/kxtool", "beside/kxtool-marcxml.so"},
        {"usr/bin/kxtool", "usr/libexec/katalox/kxtool-marcxml.so"},
        {"alone/kxtool", "elsewhere/kxtool-marcxml.so"},
    };
    for (const auto& [program, module] : layouts) {
        fs::create_directories((root / program).parent_path());
        fs::create_directories((root / module).parent_path());
        fs::copy_file(KXTOOL_BINARY, root / program);
        fs::copy_file(KXTOOL_MARCXML_MODULE, root / module);
        // Readable, not executable, as the package installs it.
        fs::permissions(root / module, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
    }
    const struct {
        const char* program;
        const char* file;
        int code;
        const char* output;
    } cases[] = {
        {"beside/kxtool", "works.xml", 0, "LIB.KXB: 20 works added, 20 in all, 6 shelves\n"},
        {"usr/bin/kxtool", "works.xml", 0, "LIB.KXB: 20 works added, 20 in all, 6 shelves\n"},
        // The module's message comes back across to kxtool.
        {"beside/kxtool", "broken.xml", 1, "not MARCXML"},
        // ISO 2709 needs kxtool-marc, which is not there.
        {"beside/kxtool", "works.mrc", 1, "beside/kxtool-marc"},
        {"alone/kxtool", "works.xml", 1,
         "MARCXML needs kxtool-marcxml.so, which cannot be loaded: "},
    };
    const std::string elsewhere = (root / "elsewhere").string();
    for (const auto& c : cases) {
        const std::string kxtool = "'" + (root / c.program).string() + "'";
        ASSERT_EQ(shell(kxtool + " gen 0 '" + tmp.file("LIB.KXB") + "' --force").code, 0);
        const Result r = shell("cd '" + elsewhere + "' && LD_LIBRARY_PATH='" + elsewhere +
                               "' PATH='" + elsewhere + ":'\"$PATH\" " + kxtool + " import '" +
                               tmp.file(c.file) + "' '" + tmp.file("LIB.KXB") + "' --add 2>&1");
        EXPECT_EQ(r.code, c.code) << c.program << " " << c.file << ": " << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

} // namespace
