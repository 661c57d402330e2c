/*
 * Tests kxtool's search and list commands and its Windows-1252 text conversion. A Fixture saves a
 * three-work library into a temporary folder. Each CommandCase row gives the arguments, with "@"
 * replaced by the works path, the exit code, the exact standard output and a piece of the error
 * output. The library holds Windows-1252 while arguments and output are UTF-8, so every row also
 * runs the conversion both ways. The last test calls fromUtf8 and toUtf8 directly.
 */
#include "tools/kxtool/Command.h"
#include "tools/kxtool/ToolSupport.h"
#include "tools/kxtool/Windows1252Text.h"

#include "storage/LibraryFiles.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace katalox;
using katalox::testing::fillLibrary;
using katalox::testing::WorkColumn;

namespace {

// A library of three works in a temporary folder, in catalogue order
// 0 Böll, 1 Mann, 2 Rilke (texts in Windows-1252: \xF6 ö, \x96 en dash).
class Fixture {
public:
    // The library is saved as the fixture is built. A failed save aborts the whole test binary,
    // since every row would then read a missing library.
    Fixture() {
        Library lib;
        EXPECT_TRUE(fillLibrary(lib, {makeShelf("Romane", "RO"), makeShelf("Lyrik", "LY")},
                                {{WorkField::Autoren, WorkField::Titel, WorkColumn::shelf()},
                                 {{"B\xF6ll, Heinrich", "Ansichten eines Clowns", "Romane"},
                                  {"Mann, Thomas", "Der Zauberberg", "Romane"},
                                  {"Rilke", "Neue Gedichte \x96 Auswahl", "Lyrik"}}}));
        PosixFileSystem fs;
        // The shelves file name is derived from the works path, so the pair lands side by side in
        // the temporary folder.
        if (!saveLibraryFiles(lib, works(), shelvesFileNameFor(works()), fs).ok)
            std::abort();
    }
    std::string works() const { return m_tmp.file("TEST.KXB"); }

private:
    katalox::testing::TempDir m_tmp{"kxtool-search"};
};

// One command run: with errPart empty, the error stream must stay wholly empty; otherwise it must
// contain errPart.
struct CommandCase {
    const char* name;
    std::vector<std::string> args; // after the works file; "@" stands for it
    int exitCode;
    std::string out;
    std::string errPart; // a piece of the error output; empty: none expected
};

// Lets gtest print a failing row by its name instead of a byte dump of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class KxtoolCommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(KxtoolCommandTable, Runs) {
    const Fixture fixture;
    // A copy, so "@" can be replaced without touching the shared table.
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a == "@")
            a = fixture.works();
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    EXPECT_EQ(kxtool::run(args, io), GetParam().exitCode);
    EXPECT_EQ(out.str(), GetParam().out);
    // An empty errPart demands no error output at all, not merely any output.
    if (GetParam().errPart.empty())
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str().find(GetParam().errPart), std::string::npos) << err.str();
}

// The rows show that criteria are trimmed and matched without regard to letter case ("böll",
// "ro-2"). An unknown shelf gives a message but exit 0 and no hits. A value beginning with a dash,
// as "-1" after --jahr, is taken as the value.
const CommandCase kCases[] = {
    {"SearchWithoutCriterion",
     {"search", "@"},
     0,
     "0\tBöll: Ansichten eines Clowns\n1\tMann: Der Zauberberg\n2\tRilke: Neue Gedichte – "
     "Auswahl\n",
     ""},
    {"SearchAuthorInUtf8",
     {"search", "@", "--autor1", "böll"},
     0,
     "0\tBöll: Ansichten eines Clowns\n",
     ""},
    {"SearchTrimsCriteriaAsTheDialogDoes",
     {"search", "@", "--titelwort", "  zauberberg ", "--autor2", "Thomas"},
     0,
     "1\tMann: Der Zauberberg\n",
     ""},
    {"SearchShelf",
     {"search", "@", "--regal", "Lyrik"},
     0,
     "2\tRilke: Neue Gedichte – Auswahl\n",
     ""},
    {"SearchCallNumber", {"search", "@", "--signatur", "ro-2"}, 0, "1\tMann: Der Zauberberg\n", ""},
    {"SearchFindsNothing", {"search", "@", "--jahr", "1901"}, 0, "", ""},
    {"SearchUnknownShelf", {"search", "@", "--regal", "Keller"}, 0, "", "no shelf is called"},
    {"SearchTextNotInWindows1252", {"search", "@", "--autor1", "Ωmega"}, 2, "", "Windows-1252"},
    {"SearchTextNotUtf8", {"search", "@", "--autor1", "B\xF6ll"}, 2, "", "Windows-1252"},
    {"SearchTextTooLong", {"search", "@", "--jahr", "19011"}, 2, "", "longer than 4"},
    {"SearchUnknownOption",
     {"search", "@", "--verlag", "Insel"},
     2,
     "",
     "search: unknown option --verlag"},
    {"SearchOptionWithoutText", {"search", "@", "--autor1"}, 2, "", "--autor1 needs a value (T)"},
    {"SearchCriterionWithEquals",
     {"search", "@", "--autor1=böll"},
     0,
     "0\tBöll: Ansichten eines Clowns\n",
     ""},
    {"SearchCriterionStartingWithADash", {"search", "@", "--jahr", "-1"}, 0, "", ""},
    {"SearchMissingLibrary", {"search", "/nonexistent/NONE.KXB"}, 1, "", "cannot be opened"},
    {"ListAutoren", {"list", "@", "autoren"}, 0, "Böll\nHeinrich\nMann\nRilke\nThomas\n", ""},
    {"ListTitel",
     {"list", "@", "titel"},
     0,
     "Ansichten eines Clowns\nDer Zauberberg\nNeue Gedichte – Auswahl\n",
     ""},
    {"ListVerlagEmpty", {"list", "@", "verlag"}, 0, "", ""},
    {"ListRegale", {"list", "@", "regale"}, 0, "LY     Lyrik\nRO     Romane\n", ""},
    {"ListUnknownKind", {"list", "@", "orte"}, 2, "", "no list is called \"orte\"; the lists are"},
    {"ListMissingLibrary", {"list", "/nonexistent/NONE.KXB", "titel"}, 1, "", "cannot be opened"},
};

// Each row's name becomes the test name, so names must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(SearchAndList, KxtoolCommandTable, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Windows1252Text, ConvertsBackWhatToUtf8GivesAndRefusesTheRest) {
    // Every byte from 1 to 255 must come back unchanged after toUtf8 then fromUtf8. Byte 0 is left
    // out because fromUtf8 refuses it, as the refused list below shows.
    for (int code = 1; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(kxtool::fromUtf8(kxtool::toUtf8(byte)), byte) << code;
    }
    EXPECT_EQ(kxtool::fromUtf8("Grüße – €"), "Gr\xFC\xDF"
                                             "e \x96 \x80");
    // Characters outside Windows-1252, a cut sequence, an overlong form, a
    // surrogate, a byte that no UTF-8 text holds, and code 0.
    const std::vector<std::string> refused = {
        "Ω", "日本", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "a\xFF", std::string(1, '\0')};
    for (const std::string& text : refused)
        EXPECT_FALSE(kxtool::fromUtf8(text).has_value()) << text;
    // Plain text is taken in runs: what ends a run is still looked at, and
    // the place of a refusal counts from the start.
    EXPECT_EQ(kxtool::fromUtf8("Die Stra\xC3\x9F"
                               "e am Rhein"),
              "Die Stra\xDF"
              "e am Rhein");
    // Each text has one bad spot: a zero byte at index 4 ("Stra" is 4 bytes), or Ω starting at
    // index 8 ("Strasse " is 8 bytes). refusal.at must equal that index, found by find_first_of on
    // a zero byte or \xCE.
    for (const std::string& text : {std::string("Stra\0e", 6), std::string("Strasse \xCE\xA9")}) {
        kxtool::Utf8Refusal refusal;
        EXPECT_FALSE(kxtool::fromUtf8(text, refusal).has_value()) << text;
        EXPECT_EQ(refusal.at, text.find_first_of(std::string("\0\xCE", 2))) << text;
    }
}

} // namespace
