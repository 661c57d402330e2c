/*
 * Checks the catalogue search end to end: a shelf list and nine works are loaded into a Library,
 * each case's criteria are copied into a Suchattribute, searchCatalogue fills a Suchergebnis, and
 * the positions found are compared in result order. Results are sorted by their display line, so
 * expected positions follow line order, not catalogue order, and each line must equal resultLine
 * of the work at its position. Further tests cover matchesWork and matchesElement on their own,
 * and Suchergebnis's sorted insert, its growth, and insertAll, which must give what single inserts
 * give.
 */
#include "core/Search.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace katalox;
using katalox::testing::WorkTable;

namespace {

// Copies the lines in result order so a whole result compares in one EXPECT_EQ.
std::vector<std::string> linesOf(const Suchergebnis& result) {
    std::vector<std::string> lines;
    for (int i = 0; i < result.count(); ++i)
        lines.emplace_back(result.line(i));
    return lines;
}

// Texts are Windows-1252: \xC4 is Ä, \xE4 ä, \xF6 (\366) ö, \xFC (\374) ü. The comment gives
// each work's catalogue position.
const WorkTable kWorks = {
    {WorkField::Autoren, WorkField::Titel, WorkField::Jahr, WorkField::Verlag,
     WorkField::Herausgeber, WorkField::Schlagworte, WorkField::Band, WorkField::Signatur},
    {
        {"Goethe,  Schiller", "Briefwechsel", "1799", "Cotta", "", "Klassik, Briefe", "",
         "RO-1"},                                                                        // 3
        {"Goethe", "Faust. Eine Trag\366die", "1808", "Cotta", "", "Drama", "", "RO-2"}, // 1
        {"Mann, Thomas", "Der Zauberberg", "1924", "Fischer", "", "\xC4rzte, Roman", "",
         "RO-3"},                                                                 // 6
        {"Mann, Thomas", "Buddenbrooks", "1901", "Fischer", "", "", "1", "RO-4"}, // 4
        {"Mann, Thomas", "Buddenbrooks", "1901", "Fischer", "", "", "2", "RO-5"}, // 5
        {"Meier , Huber", "Alpen", "1990", "Alpenverlag", "Schiller-Gesellschaft, M\xFCller", "",
         "", "SA-1"},                                                                           // 7
        {" , Huber", "Alpen", "1990", "Alpenverlag", "", "", "", "SA-2"},                       // 0
        {"Rilke", "Neue Gedichte", "1907", "", "M\xFCller ", ", Lyrik ,,Balladen", "", "LY-1"}, // 8
        {"GOETHE", "West-\xF6stlicher Divan", "1819", "Cotta", "", "\xE4rzte, Zola, apfel, Birne",
         "", "LY-2"}, // 2
    }};

::testing::AssertionResult fillLibrary(Library& lib) {
    // The shelf codes RO, LY and SA are the prefixes of the works' call numbers, which is how a
    // shelf criterion finds its works.
    return katalox::testing::fillLibrary(lib,
                                         {makeShelf("Romane", "RO", "5"),
                                          makeShelf("Lyrik", "LY", "2"),
                                          makeShelf("Sachbuch", "SA", "2")},
                                         kWorks);
}

// A field left as "" is not given; designated initialisers in kSearchCases set only what a case
// needs.
struct SearchCase {
    const char* name;
    const char* autor1 = "";
    const char* autor2 = "";
    const char* titelwort = "";
    const char* schlagwort1 = "";
    const char* schlagwort2 = "";
    const char* jahr = "";
    const char* herausgeber = "";
    const char* signatur = "";
    const char* regal = "";
    std::vector<int> positions; // the expected Werkpositionen, in result order
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

Suchattribute criteriaOf(const SearchCase& c) {
    Suchattribute s;
    // Cleared first and then every criterion set, empty ones too, so nothing carries over between
    // cases.
    s.clear();
    setCriterion(s.Autor1, c.autor1);
    setCriterion(s.Autor2, c.autor2);
    setCriterion(s.Titelwort, c.titelwort);
    setCriterion(s.Schlagwort1, c.schlagwort1);
    setCriterion(s.Schlagwort2, c.schlagwort2);
    setCriterion(s.Jahr, c.jahr);
    setCriterion(s.Herausgeber, c.herausgeber);
    setCriterion(s.Signatur, c.signatur);
    setCriterion(s.Regal, c.regal);
    return s;
}

// Every work in line order: Goethe's Briefwechsel (3) and Faust (1) before GOETHE's Divan (2),
// since lines sort without regard to case, then Huber (0), the two Buddenbrooks (4, 5), Zauberberg
// (6), Meier (7), Rilke (8).
const std::vector<int> kAll = {3, 1, 2, 0, 4, 5, 6, 7, 8};

// Some cases rest on the data: "Goethe, Schiller" as one author finds nothing because authors
// compare per comma-separated element; "faust" misses because the title word "Faust." keeps its
// dot; "199" finds nothing because the year compares as whole text; LY-1 with shelf Romane finds
// nothing because that call number lies on another shelf; and both author criteria may match the
// same element "Goethe".
const SearchCase kSearchCases[] = {
    {.name = "NoCriterionFindsEveryWork", .positions = kAll},
    {.name = "PunctuationOnlyIsNotGiven", .autor1 = "--", .jahr = " . ", .positions = kAll},
    {.name = "AuthorElementTrimmedAndFolded", .autor1 = "schiller", .positions = {3}},
    {.name = "AuthorComparedAsWholeElement", .autor1 = "Goethe, Schiller", .positions = {}},
    {.name = "BothAuthorsMayMatchOneElement",
     .autor1 = "Goethe",
     .autor2 = "goethe",
     .positions = {3, 1, 2}},
    {.name = "TwoAuthorsCombineByAnd", .autor1 = "Goethe", .autor2 = "Schiller", .positions = {3}},
    {.name = "TitleWord", .titelwort = "zauberberg", .positions = {6}},
    {.name = "WholeTitle", .titelwort = "der zauberberg", .positions = {6}},
    {.name = "TitleWordIsWhole", .titelwort = "Zauber", .positions = {}},
    {.name = "TitleWordKeepsPunctuation", .titelwort = "faust", .positions = {}},
    {.name = "TitleWordWithPunctuation", .titelwort = "Faust.", .positions = {1}},
    {.name = "UmlautsNotFolded", .schlagwort1 = "\xE4rzte", .positions = {2}},
    {.name = "UmlautExact", .schlagwort1 = "\xC4rzte", .positions = {6}},
    {.name = "KeywordsTrimmedAcrossEmptyElements",
     .schlagwort1 = "lyrik",
     .schlagwort2 = "Balladen",
     .positions = {8}},
    {.name = "YearExactText", .jahr = "1990", .positions = {0, 7}},
    {.name = "NoYearRanges", .jahr = "199", .positions = {}},
    {.name = "EditorWholeElement", .herausgeber = "Schiller", .positions = {}},
    {.name = "EditorElement", .herausgeber = "m\xFCller", .positions = {7, 8}},
    {.name = "CallNumberFoldsCase", .signatur = "ro-3", .positions = {6}},
    {.name = "CallNumberWithoutLeadingZeros", .signatur = "RO-03", .positions = {}},
    {.name = "ShelfByCode", .regal = "Romane", .positions = {3, 1, 4, 5, 6}},
    {.name = "ShelfAndOtherShelfsCallNumber",
     .signatur = "LY-1",
     .regal = "Romane",
     .positions = {}},
    {.name = "UnknownShelfMatchesNothing", .regal = "Keller", .positions = {}},
    {.name = "AllCriteriaTogether",
     .autor1 = "Goethe",
     .autor2 = "Schiller",
     .titelwort = "Briefwechsel",
     .schlagwort1 = "Briefe",
     .schlagwort2 = "Klassik",
     .jahr = "1799",
     .signatur = "RO-1",
     .regal = "Romane",
     .positions = {3}},
};

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, FindsTheExpectedWorksInLineOrder) {
    Library lib;
    ASSERT_TRUE(fillLibrary(lib));
    Suchergebnis result;
    searchCatalogue(lib, criteriaOf(GetParam()), result);
    // werkpositionen holds int16_t values, widened here to int to match the expected positions.
    const std::vector<int> found(result.werkpositionen().begin(), result.werkpositionen().end());
    EXPECT_EQ(found, GetParam().positions);
    // ASSERT rather than EXPECT: the loop below indexes lines by position index and would read
    // past the end if the sizes differed.
    ASSERT_EQ(static_cast<std::size_t>(result.count()), result.werkpositionen().size());
    // Each line belongs to the work at its position.
    for (std::size_t i = 0; i < result.werkpositionen().size(); ++i) {
        WorkRecord r;
        // Reading the work back through its position proves that position and line moved together
        // when the result was sorted.
        lib.catalogue.readWorkAt(result.werkpositionen()[i], r);
        EXPECT_EQ(result.line(static_cast<int>(i)), resultLine(r));
    }
}

INSTANTIATE_TEST_SUITE_P(Search, SearchTable, ::testing::ValuesIn(kSearchCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Search, ResultLinesTakeTheFirstNonEmptyAuthorAndKeepEqualLines) {
    Library lib;
    ASSERT_TRUE(fillLibrary(lib));
    Suchergebnis result;
    Suchattribute none;
    none.clear();
    searchCatalogue(lib, none, result);
    // Each line is the first non-empty author element, a colon and the title: " , Huber" skips its
    // empty first element, "Mann, Thomas" gives "Mann", and "Meier , Huber" keeps the blank before
    // its comma.
    const std::vector<std::string> expected = {
        "Goethe: Briefwechsel",
        "Goethe: Faust. Eine Trag\xF6"
        "die",
        "GOETHE: West-\xF6stlicher Divan",
        "Huber: Alpen",
        "Mann: Buddenbrooks",
        "Mann: Buddenbrooks",
        "Mann: Der Zauberberg",
        "Meier : Alpen",
        "Rilke: Neue Gedichte",
    };
    EXPECT_EQ(linesOf(result), expected);
    // The two volumes have equal lines but each leads to its own work.
    WorkRecord first, second;
    // Both volumes share the line "Mann: Buddenbrooks"; reading Band shows they stay separate, in
    // arrival order.
    lib.catalogue.readWorkAt(result.werkpositionen()[4], first);
    lib.catalogue.readWorkAt(result.werkpositionen()[5], second);
    EXPECT_EQ(fieldText(first, WorkField::Band), "1");
    EXPECT_EQ(fieldText(second, WorkField::Band), "2");
}

TEST(Search, EmptyOrMissingCatalogueGivesEmptyResult) {
    Suchattribute none;
    none.clear();
    Library lib;
    Suchergebnis result;
    searchCatalogue(lib, none, result);
    EXPECT_TRUE(result.empty());
    // A Library never given a catalogue and one given new empty files both yield no lines.
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    searchCatalogue(lib, none, result);
    EXPECT_TRUE(result.empty());
}

TEST(Search, MatchesWorkAppliesEveryGivenCriterion) {
    Library lib;
    ASSERT_TRUE(fillLibrary(lib));
    WorkRecord zauberberg;
    // Position 6 is Der Zauberberg, call number RO-3.
    lib.catalogue.readWorkAt(6, zauberberg);
    Suchattribute s;
    s.clear();
    setCriterion(s.Regal, "Romane");
    EXPECT_TRUE(matchesWork(zauberberg, s, lib.shelves));
    // Every given criterion must hold: the wrong year fails on its own, and the right year fails
    // again once the shelf is wrong.
    setCriterion(s.Jahr, "1925");
    EXPECT_FALSE(matchesWork(zauberberg, s, lib.shelves));
    setCriterion(s.Jahr, "1924");
    setCriterion(s.Regal, "Lyrik");
    EXPECT_FALSE(matchesWork(zauberberg, s, lib.shelves));
}

struct ElementCase {
    const char* field;
    const char* criterion;
    char delimiter;
    bool expected;
};

TEST(Search, MatchesElementSplitsTrimsAndComparesWholeElements) {
    // Elements are split at the delimiter, trimmed and compared whole without regard to case:
    // extra blanks don't matter, "Schiller-Gesellschaft" doesn't match "Schiller", empty elements
    // of "a,,b," are skipped, and with a blank delimiter "Faust." keeps its dot and misses
    // "Faust".
    const ElementCase cases[] = {
        {"Goethe,  Schiller", "SCHILLER", ',', true},
        {"Goethe,  Schiller ", "Schiller", ',', true},
        {"Schiller-Gesellschaft", "Schiller", ',', false},
        {"a,,b,", "b", ',', true},
        {"a,,b,", "c", ',', false},
        {"Der Zauberberg", "zauberberg", ' ', true},
        {"Der  Zauberberg", "Der", ' ', true},
        {"Faust. Eine", "Faust", ' ', false},
        {"", "x", ',', false},
    };
    for (const ElementCase& c : cases)
        EXPECT_EQ(matchesElement(c.field, c.criterion, c.delimiter), c.expected)
            << '"' << c.field << "\" / \"" << c.criterion << '"';
}

TEST(Suchergebnis, KeepsPositionsInStepAndEqualLinesInArrivalOrder) {
    Suchergebnis r;
    // insert returns the index where the line lands: "A" goes before "b" at 0, "B" ties with "b"
    // and goes after it at 2, "a" ties with "A" and lands after it at 1.
    EXPECT_EQ(r.insert("b", 7), 0);
    EXPECT_EQ(r.insert("A", 3), 0);
    EXPECT_EQ(r.insert("B", 9), 2); // equal to "b": after it
    EXPECT_EQ(r.insert("a", 1), 1);
    EXPECT_EQ(linesOf(r), (std::vector<std::string>{"A", "a", "b", "B"}));
    EXPECT_EQ(r.werkpositionen(), (std::vector<std::int16_t>{3, 1, 7, 9}));
    // Seven more make 11, past the starting capacity of 10, so one growth step of three gives 13.
    for (int i = 0; i < 7; ++i)
        r.insert("z", i);
    EXPECT_EQ(r.count(), 11);
    EXPECT_EQ(r.capacity(), 13); // 10, then grown by 3
}

TEST(Suchergebnis, InsertAllGivesWhatInsertingOneByOneGives) {
    // Lines that tie on their first sixteen bytes, differ only in case, are
    // short, hold umlauts or are equal.
    const std::vector<std::string> lines = {
        "Mann: Buddenbrooks Teil 2",
        "mann: buddenbrooks teil 1",
        "Mann: Buddenbrooks Teil 1",
        "Mann: Buddenbrooks",
        "Mann: Buddenbrooks Teil 1",
        "Ma",
        "M",
        "\xC4rzte: X",
        "\xE4rzte: X",
        "Zola: A",
        "zola: a",
        "Mann: Buddenbrooks Teil 10",
        "Mann:",
        "Mann: Buddenbrooks Teil",
        "A: b",
    };
    // Position i belongs to line i, so the expected order can be read off the lines.
    std::vector<int> positions(lines.size());
    Suchergebnis oneByOne;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        positions[i] = static_cast<int>(i);
        oneByOne.insert(lines[i], positions[i]);
    }
    Suchergebnis all;
    all.insertAll(lines, positions);
    EXPECT_EQ(linesOf(all), linesOf(oneByOne));
    EXPECT_EQ(all.werkpositionen(), oneByOne.werkpositionen());
    // Capacity must match too, so insertAll grows in the same steps as single inserts rather than
    // reserving a different amount.
    EXPECT_EQ(all.capacity(), oneByOne.capacity());
    // Into a result that holds lines already, too.
    all.insertAll({"Mann: Buddenbrooks Teil 1", "B"}, {20, 21});
    oneByOne.insert("Mann: Buddenbrooks Teil 1", 20);
    oneByOne.insert("B", 21);
    EXPECT_EQ(linesOf(all), linesOf(oneByOne));
    EXPECT_EQ(all.werkpositionen(), oneByOne.werkpositionen());
}

} // namespace
