// kxtool print, the part without Qt: reading the arguments and picking the
// works. The printing itself is tested in tests/tools/print.
#include "tools/kxtool/PrintRequest.h"

#include "tests/tools/KxtoolRun.h"
#include "tests/tools/PrintFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace katalox;
using namespace katalox::testing;

namespace {

struct SelectionCase {
    const char* name;
    std::vector<std::string> args; // after the works file
    int exitCode;
    std::vector<std::string> labels; // the call numbers picked, in order
    std::string errPart;             // a piece of the one error line
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintSelectionTable : public ::testing::TestWithParam<SelectionCase> {};

// Each case runs PreparedPrint::prepare alone, with a fresh PrintFixture, so only argument reading
// and the choice of works are checked; standard output must stay empty in every case.
TEST_P(PrintSelectionTable, PicksTheWorksOrSaysWhyNot) {
    const PrintFixture fixture;
    const SelectionCase& c = GetParam();
    // A case names its own works file when it begins with a path.
    kxtool::Args args;
    // Only a case whose first argument starts with a slash (MissingLibrary) supplies its own works
    // path. Every other case, including one with no arguments, gets the fixture's works file put
    // in front.
    if (c.args.empty() || c.args[0][0] != '/')
        args.push_back(fixture.works());
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    kxtool::PreparedPrint prepared;
    // prepare returns the exit status itself and writes any message to io's error stream.
    EXPECT_EQ(prepared.prepare(args, io), c.exitCode);
    EXPECT_EQ(out.str(), "");
    if (c.exitCode == 0) {
        EXPECT_EQ(err.str(), "");
        // labelTexts gives the picked call numbers in the order prepare chose them, so an order
        // difference fails here.
        EXPECT_EQ(prepared.labelTexts(), c.labels);
    } else {
        // One line, naming what is wrong.
        const std::string said = err.str();
        // rfind from position 0 tests only the start: the message must begin with "kxtool: ".
        EXPECT_EQ(said.rfind("kxtool: ", 0), 0u) << said;
        // Exactly one newline means exactly one line of error output.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(c.errPart), std::string::npos) << said;
    }
}

// Call numbers on the Romane shelf of the fixture in number order. RO-5 is left out, since the
// CallNumberOfADeletedWork case shows no work has it.
const std::vector<std::string> kRomane{"RO-1", "RO-2", "RO-3",  "RO-4",  "RO-6", "RO-7",
                                       "RO-8", "RO-9", "RO-10", "RO-11", "RO-12"};
const std::string kPdf = "--pdf";

// Rows show that a range end past the last work is allowed while some work lies inside
// (RangeOverTheEnd), and that a range with none fails (RangeWithoutWorks). --shelf picks by number
// while the --regal criterion picks in catalogue order, here RO-12 down to RO-1. After --printer
// the next argument is taken as the queue, so RO-1 is lost unless "--" ends the options first.
const SelectionCase kSelectionCases[] = {
    // What is picked, and in which order.
    {"Single", {"--labels", "RO-12", kPdf, "x.pdf"}, 0, {"RO-12"}, ""},
    {"SingleInSmallLetters", {"--labels", "ro-3", kPdf, "x.pdf"}, 0, {"RO-3"}, ""},
    {"SeveralInTheOrderGiven",
     {"--labels", "LY-2", "RO-11", "LY-1", kPdf, "x.pdf"},
     0,
     {"LY-2", "RO-11", "LY-1"},
     ""},
    {"RangeByNumberSkippingTheDeletedWork",
     {"--labels", "RO-3..RO-7", "--printer"},
     0,
     {"RO-3", "RO-4", "RO-6", "RO-7"},
     ""},
    {"RangeOfOne", {"--labels", "RO-9..RO-9", kPdf, "x.pdf"}, 0, {"RO-9"}, ""},
    {"RangeOverTheEnd",
     {"--labels", "RO-10..RO-99", kPdf, "x.pdf"},
     0,
     {"RO-10", "RO-11", "RO-12"},
     ""},
    {"RangeAndSingle",
     {"--labels", "LY-2..LY-3", "RO-1", kPdf, "x.pdf"},
     0,
     {"LY-2", "LY-3", "RO-1"},
     ""},
    {"ShelfByNumber", {"--labels", "--shelf", "RO", kPdf, "x.pdf"}, 0, kRomane, ""},
    {"ShelfInSmallLetters",
     {"--shelf", "ly", "--labels", kPdf, "x.pdf"},
     0,
     {"LY-1", "LY-2", "LY-3"},
     ""},
    {"CriteriaInSearchOrder",
     {"--labels", "--schlagwort1", "Gedicht", kPdf, "x.pdf"},
     0,
     {"LY-1", "LY-2", "LY-3"},
     ""},
    {"CriteriaShelfInCatalogueOrder",
     {"--labels", "--regal", "Romane", kPdf, "x.pdf"},
     0,
     {"RO-12", "RO-11", "RO-10", "RO-9", "RO-8", "RO-7", "RO-6", "RO-4", "RO-3", "RO-2", "RO-1"},
     ""},
    {"StartAndQueue",
     {"--labels", "RO-1", "--start", "10", "--printer", "etiketten"},
     0,
     {"RO-1"},
     ""},
    {"QueueWithEquals", {"--labels", "RO-1", "--printer=etiketten"}, 0, {"RO-1"}, ""},
    {"FoundReport",
     {"--report", "found", "--jahr", "1950", "--regal", "Lyrik", kPdf, "x.pdf"},
     0,
     {"LY-1", "LY-2", "LY-3"},
     ""},
    {"WorkReport", {"--report", "work", "RO-4", kPdf, "x.pdf"}, 0, {"RO-4"}, ""},
    {"LibraryReportPicksNothing", {"--report", "library", kPdf, "x.pdf"}, 0, {}, ""},
    {"ListPicksNothing", {"--list", "regale", "--printer"}, 0, {}, ""},
    // Refusals: the library does not have what was asked for.
    {"CallNumberOfADeletedWork",
     {"--labels", "RO-5", kPdf, "x.pdf"},
     1,
     {},
     "no work has the call number \"RO-5\""},
    {"CallNumberBeyondTheShelf", {"--labels", "RO-1", "RO-13", kPdf, "x.pdf"}, 1, {}, "\"RO-13\""},
    {"CallNumberOfNoShelf", {"--labels", "XY-1", kPdf, "x.pdf"}, 1, {}, "\"XY-1\""},
    {"RangeWithoutWorks",
     {"--labels", "RO-13..RO-40", kPdf, "x.pdf"},
     1,
     {},
     "no work has a call number in \"RO-13..RO-40\""},
    {"ShelfWithoutWorks",
     {"--labels", "--shelf", "SB", kPdf, "x.pdf"},
     1,
     {},
     "no work stands on the shelf \"SB\""},
    {"ShelfCodeOfNoShelf",
     {"--labels", "--shelf", "XY", kPdf, "x.pdf"},
     1,
     {},
     "no shelf has the code \"XY\""},
    {"CriteriaFindNothing",
     {"--labels", "--autor1", "Niemand", kPdf, "x.pdf"},
     1,
     {},
     "the search finds no work"},
    {"MissingLibrary",
     {"/nonexistent/NONE.KXB", "--labels", "RO-1", kPdf, "x.pdf"},
     1,
     {},
     "NONE.KXB"},
    // Wrong usage, found before the library is read.
    {"RangeAcrossTwoShelves",
     {"--labels", "RO-1..LY-3", kPdf, "x.pdf"},
     2,
     {},
     "\"RO-1..LY-3\": a range stays on one shelf"},
    {"RangeBackwards",
     {"--labels", "RO-7..RO-3", kPdf, "x.pdf"},
     2,
     {},
     "\"RO-7..RO-3\": the range runs backwards"},
    {"NotACallNumber",
     {"--labels", "RO12", kPdf, "x.pdf"},
     2,
     {},
     "\"RO12\" is neither a call number"},
    {"HalfARange", {"--labels", "RO-1..", kPdf, "x.pdf"}, 2, {}, "\"RO-1..\" is neither"},
    {"NumberTooLong", {"--labels", "RO-123456789", kPdf, "x.pdf"}, 2, {}, "is neither"},
    {"StartZero",
     {"--labels", "RO-1", "--start", "0", kPdf, "x.pdf"},
     2,
     {},
     "--start \"0\": the first free place of a sheet is one of 1 to 10"},
    {"StartEleven", {"--labels", "RO-1", "--start", "11", kPdf, "x.pdf"}, 2, {}, "--start \"11\""},
    {"StartNotANumber",
     {"--labels", "RO-1", "--start", "4x", kPdf, "x.pdf"},
     2,
     {},
     "--start \"4x\""},
    {"StartWithoutValue",
     {"--labels", "RO-1", kPdf, "x.pdf", "--start"},
     2,
     {},
     "--start needs a value"},
    {"StartOnAReport",
     {"--report", "library", "--start", "2", kPdf, "x.pdf"},
     2,
     {},
     "only labels"},
    {"LabelsWithoutSelection", {"--labels", kPdf, "x.pdf"}, 2, {}, "give call numbers"},
    {"CallNumbersAndShelf",
     {"--labels", "RO-1", "--shelf", "RO", kPdf, "x.pdf"},
     2,
     {},
     "do not go together"},
    {"ShelfAndCriteria",
     {"--labels", "--shelf", "RO", "--jahr", "1950", kPdf, "x.pdf"},
     2,
     {},
     "do not go together"},
    {"ShelfCodeTooLong", {"--labels", "--shelf", "ROM", kPdf, "x.pdf"}, 2, {}, "two letters"},
    {"NoPrintout", {"RO-1", kPdf, "x.pdf"}, 2, {}, "choose one printout"},
    {"TwoPrintouts",
     {"--labels", "RO-1", "--list", "titel", kPdf, "x.pdf"},
     2,
     {},
     "choose one printout"},
    {"NoOutput", {"--labels", "RO-1"}, 2, {}, "choose one output"},
    {"TwoOutputs", {"--labels", "RO-1", kPdf, "x.pdf", "--printer"}, 2, {}, "choose one output"},
    {"UnknownReport",
     {"--report", "shelf", kPdf, "x.pdf"},
     2,
     {},
     "the reports are library, found and work"},
    {"UnknownList", {"--list", "orte", kPdf, "x.pdf"}, 2, {}, "the lists are autoren"},
    {"LibraryReportWithCallNumber",
     {"--report", "library", "RO-1", kPdf, "x.pdf"},
     2,
     {},
     "take no call numbers"},
    {"FoundReportWithoutCriteria", {"--report", "found", kPdf, "x.pdf"}, 2, {}, "search criteria"},
    {"WorkReportWithRange", {"--report", "work", "RO-1..RO-3", kPdf, "x.pdf"}, 2, {}, "one work"},
    {"CallNumberAfterPrinterIsTheQueue",
     {"--labels", "--printer", "RO-1"},
     2,
     {},
     "give call numbers"},
    {"CallNumberAfterTheEndOfOptions", {"--labels", "--printer", "--", "RO-1"}, 0, {"RO-1"}, ""},
    {"UnknownOption",
     {"--labels", "RO-1", "--colour", kPdf, "x.pdf"},
     2,
     {},
     "unknown option --colour"},
    {"CriterionNotInWindows1252",
     {"--labels", "--autor1", "Ωmega", kPdf, "x.pdf"},
     2,
     {},
     "Windows-1252"},
};

// The name generator makes each row's name the test name, so names must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Print, PrintSelectionTable, ::testing::ValuesIn(kSelectionCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace

// Goes through the whole kxtool::run path rather than prepare. The backwards range must give exit
// 2 and the full message with its help hint. No PDF may be created, which shows the usage check
// comes before any printing starts.
TEST(KxtoolPrint, WrongUsageIsFoundByKxtoolWithoutStartingThePrinting) {
    const PrintFixture fixture;
    const std::string pdf = fixture.file("labels.pdf");
    const KxResult r = kx({"print", fixture.works(), "--labels", "RO-7..RO-3", "--pdf", pdf});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "kxtool: print: \"RO-7..RO-3\": the range runs backwards (kxtool help "
                     "print shows the usage)\n");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // print with no further arguments must fail with exit 2, and its message must begin by naming
    // the missing library argument.
    const KxResult none = kx({"print"});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err.rfind("kxtool: print: missing LIB.KXB", 0), 0u) << none.err;
}
