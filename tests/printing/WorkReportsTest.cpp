/*
 * Checks the work reports. The single-work block is printed with printWorkBlock straight into a
 * RecordingPrinterDevice, which pins down field rows, a second column, dashes for empty fields and
 * the cutting of long remarks. Whole reports (library, current work, found works) run through a
 * RecordingFixture and are checked for pages, the line each block starts on, headings, page
 * numbers and progress figures. The fixture starts each test with an empty library holding the
 * shelf Romane; addWorks fills it with works that differ only in author.
 */
#include "printing/WorkReports.h"

#include "tests/printing/PrintTestSupport.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

#include <array>

using namespace katalox;
using namespace katalox::testing;

namespace {

// The value column; labels stand at x 10, and the second column adds 1000 to both.
constexpr int V = 400; // value column: 2400 / 6

// Every field of a work filled.
const std::vector<std::pair<WorkField, std::string>> kFullWork = {
    {WorkField::Autoren, "Fontane, Theodor"},
    {WorkField::Titel, "Effi Briest"},
    {WorkField::Jahr, "1895"},
    {WorkField::Ort, "Berlin"},
    {WorkField::Verlag, "F. Fontane & Co."},
    {WorkField::Herausgeber, "Keitel"},
    {WorkField::Schlagworte, "Roman"},
    {WorkField::Bemerkung, "Erstausgabe"},
    {WorkField::Band, "3"},
    {WorkField::Auflage, "2"},
    {WorkField::Jahrgang, "7"},
    {WorkField::Heftnummer, "11"},
    {WorkField::Seiten, "412"},
    {WorkField::Signatur, "RO-12"},
};

WorkRecord fullWork() {
    WorkRecord r;
    r.clear();
    for (const auto& [field, text] : kFullWork)
        setField(r, field, text);
    return r;
}

WorkRecord emptyWork() {
    WorkRecord r;
    r.clear();
    return r;
}

// printWorkBlock moves line forward in place. endLine receives the last line used, not the next
// free one: a block of twelve rows from L ends at L + 11. The texts come back in call order,
// whatever the call kind.
std::vector<Text> blockOf(const WorkRecord& w, const ShelfList& shelves, int startLine,
                          int* endLine = nullptr) {
    RecordingPrinterDevice d;
    int line = startLine;
    printWorkBlock(d, w, shelves, V, kLineHeight, line);
    if (endLine)
        *endLine = line;
    std::vector<Text> out;
    for (const PrintCall& c : d.calls())
        out.push_back({c.x, c.y, c.text});
    return out;
}

class WorkReports : public ::testing::Test {
protected:
    void SetUp() override {
        library.catalogue.newCatalogue();
        library.shelves.newShelfList();
        // addWorks later replaces this library through fillLibrary, with the same shelf.
        EXPECT_EQ(library.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    }
    // The library becomes the shelf Romane and n full works by the authors
    // "Autor 100", "Autor 101", ...
    void addWorks(int n) {
        // Each row gives one value, for the single Autoren column.
        WorkTable works{{WorkField::Autoren}, {}, kFullWork};
        for (int i = 0; i < n; ++i)
            works.rows.push_back({"Autor " + std::to_string(100 + i)});
        // A failed ASSERT only returns from addWorks, and the test body goes on running after it.
        ASSERT_TRUE(fillLibrary(library, {makeShelf("Romane", "RO")}, works));
    }
    Library library;
    RecordingFixture rec;
};

} // namespace

TEST_F(WorkReports, BlockOfAFullWork) {
    const int L = 24;
    const auto y = [](int line) { return line * kLineHeight; };
    const std::vector<Text> expected{
        {10, y(L), "Autoren:"},          {V, y(L), "Fontane, Theodor"},
        {10, y(L + 1), "Titel:"},        {V, y(L + 1), "Effi Briest"},
        {10, y(L + 2), "Herausgeber:"},  {V, y(L + 2), "Keitel"},
        {10, y(L + 3), "Ort:"},          {V, y(L + 3), "Berlin"},
        {10, y(L + 4), "Verlag:"},       {V, y(L + 4), "F. Fontane & Co."},
        {10, y(L + 5), "Jahr:"},         {V, y(L + 5), "1895"},
        {10, y(L + 6), "Regal:"},        {V, y(L + 6), "Romane"},
        {10, y(L + 7), "Signatur:"},     {V, y(L + 7), "RO-12"},
        {1000, y(L + 7), "Band:"},       {V + 1000, y(L + 7), "3"},
        {10, y(L + 8), "Auflage:"},      {V, y(L + 8), "2"},
        {1000, y(L + 8), "Jahrgang:"},   {V + 1000, y(L + 8), "7"},
        {10, y(L + 9), "Seiten:"},       {V, y(L + 9), "412"},
        {1000, y(L + 9), "Heftnummer:"}, {V + 1000, y(L + 9), "11"},
        {10, y(L + 10), "Schlagworte:"}, {V, y(L + 10), "Roman"},
        {10, y(L + 11), "Bemerkung:"},   {V, y(L + 11), "Erstausgabe"},
    };
    int end = 0;
    EXPECT_EQ(blockOf(fullWork(), library.shelves, L, &end), expected);
    EXPECT_EQ(end, L + 11);
}

TEST_F(WorkReports, EmptyFieldsPrintDashesInEightPlacesOnly) {
    const auto texts = blockOf(emptyWork(), library.shelves, 7);
    std::vector<std::pair<int, int>> dashes; // (x, line) of every "---"
    for (const Text& t : texts)
        if (t.text == "---")
            dashes.push_back({t.x, t.y / kLineHeight});
    const std::vector<std::pair<int, int>> expected{
        {V, 9}, {V + 1000, 14}, {V, 15}, {V + 1000, 15}, {V, 16}, {V + 1000, 16}, {V, 17}, {V, 18}};
    EXPECT_EQ(dashes, expected);
    // Autoren, Titel, Ort, Verlag, Jahr and Signatur are drawn empty.
    int emptyValues = 0;
    for (const Text& t : texts)
        emptyValues += t.x == V && t.text.empty();
    EXPECT_EQ(emptyValues, 6);
    // No shelf has an empty code: the shelf list's answer for an unknown code.
    EXPECT_EQ(texts[13], (Text{V, 13 * kLineHeight, library.shelves.shelfNameForCode("")}));
}

TEST_F(WorkReports, RemarkIsCutAtSixtyAndHundredTwentyCharacters) {
    const std::string a60(60, 'a'), b60(60, 'b');
    struct Case {
        std::string remark;
        std::vector<std::string> lines;
    };
    // The remark is cut into pieces of 60 characters. In the last case the 59 a's and the first
    // blank fill line one, and the second blank opens line two.
    const std::vector<Case> cases{
        {a60, {a60}},
        {a60 + "b", {a60, "b"}},
        {a60 + b60, {a60, b60}},
        {a60 + b60 + "c", {a60, b60, "c"}},
        {a60 + b60 + std::string(60, 'c'), {a60, b60, std::string(60, 'c')}},
        // A typed line break prints as two blanks and counts as two characters.
        {"erste Zeile\r\nzweite", {"erste Zeile  zweite"}},
        {std::string(59, 'a') + "\r\nxyz", {std::string(59, 'a') + " ", " xyz"}},
    };
    for (const Case& c : cases) {
        WorkRecord w = fullWork();
        setField(w, WorkField::Bemerkung, c.remark);
        int end = 0;
        const auto texts = blockOf(w, library.shelves, 7, &end);
        std::vector<std::string> remark;
        for (const Text& t : texts)
            if (t.x == V && t.y >= 18 * kLineHeight)
                remark.push_back(t.text);
        EXPECT_EQ(remark, c.lines) << c.remark;
        // One line per piece, for example 121 characters give three lines and end = 20.
        EXPECT_EQ(end, 18 + static_cast<int>(c.lines.size()) - 1) << c.remark;
        // The remark lines are the last texts recorded, one line apart.
        for (std::size_t i = 0; i < remark.size(); ++i)
            EXPECT_EQ(texts[texts.size() - remark.size() + i].y,
                      (18 + static_cast<int>(i)) * kLineHeight);
    }
}

TEST_F(WorkReports, SevenWorksOnThreePages) {
    addWorks(7);
    EXPECT_EQ(printLibraryReport(rec.context(), library), PrintOutcome::Finished);

    const auto& calls = rec.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().kind, PrintCall::Kind::StartDoc);
    EXPECT_EQ(calls.front().text, "BUCHWART  V 2.2");
    EXPECT_EQ(calls.back().kind, PrintCall::Kind::EndDoc);
    EXPECT_EQ(countKind(calls, PrintCall::Kind::StartPage), 3);
    EXPECT_EQ(countKind(calls, PrintCall::Kind::EndPage), 3);

    const auto pages = pagesOf(calls);
    ASSERT_EQ(pages.size(), 3u);
    // Blocks start 17 lines apart at 7, 24 and 41, three to a page, so seven works fill pages of
    // 3, 3 and 1.
    const std::array<std::vector<int>, 3> blockLines{{{7, 24, 41}, {7, 24, 41}, {7}}};
    int work = 0;
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(pageNumberOf(pages[p]), std::to_string(p + 1));
        std::vector<int> starts;
        for (const Text& t : pages[p])
            if (t.text == "Autoren:") {
                starts.push_back(t.y / kLineHeight);
            } else if (t.x == V && t.text.rfind("Autor ", 0) == 0) {
                EXPECT_EQ(t.text, "Autor " + std::to_string(100 + work));
                ++work;
            }
        EXPECT_EQ(starts, blockLines[p]) << "page " << p + 1;
        EXPECT_EQ(pages[p][83].text, "Gesamte Bibliothek"); // after 2 lines and 81 hyphens
    }
    EXPECT_EQ(work, 7);
    // Share of n - 1: the last work shows 100.
    EXPECT_EQ(rec.figures, (std::vector<std::string>{"0", "16", "33", "50", "66", "83", "100"}));
}

TEST_F(WorkReports, EmptyLibraryPrintsOnePageWithHeadingAndNumber) {
    EXPECT_EQ(printLibraryReport(rec.context(), library), PrintOutcome::Finished);
    const auto pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(bodyOf(pages[0]),
              (std::vector<Text>{{(2400 - 18 * 30) / 2, 5 * kLineHeight, "Gesamte Bibliothek"}}));
    EXPECT_EQ(pageNumberOf(pages[0]), "1");
    EXPECT_EQ(rec.calls.back().kind, PrintCall::Kind::EndDoc);
}

TEST_F(WorkReports, SingleWorkReportAndFoundWorksInListOrder) {
    EXPECT_EQ(printWorkReport(rec.context(), fullWork(), library.shelves, kTitleCurrentWork),
              PrintOutcome::Finished);
    auto pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0][83].text, "Aktuelles Werk");
    // The heading plus the 30 texts of a full block.
    EXPECT_EQ(bodyOf(pages[0]).size(), 1u + 30u); // the title and the block
    EXPECT_EQ(bodyOf(pages[0])[1], (Text{10, 7 * kLineHeight, "Autoren:"}));
    EXPECT_EQ(rec.figures, std::vector<std::string>{"100"});

    addWorks(5);
    // The recordings are cleared so the next report is checked alone. printersMade is not reset.
    rec.calls.clear();
    rec.figures.clear();
    // Catalogue positions in a chosen order; the report keeps that order, not catalogue order.
    const std::vector<std::int16_t> positions{4, 0, 2};
    EXPECT_EQ(printFoundWorksReport(rec.context(), library, positions), PrintOutcome::Finished);
    std::vector<std::string> authors;
    pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 1u);
    for (const Text& t : pages[0])
        if (t.x == V && t.y % kLineHeight == 0 && (t.y / kLineHeight - 7) % 17 == 0 &&
            t.y > 5 * kLineHeight)
            authors.push_back(t.text);
    EXPECT_EQ(authors, (std::vector<std::string>{"Autor 104", "Autor 100", "Autor 102"}));
    EXPECT_EQ(pagesOf(rec.calls)[0][83].text, "Liste aller gefundenen Werke");
    // Three works share n - 1 = 2 steps: 0, 50, 100.
    EXPECT_EQ(rec.figures, (std::vector<std::string>{"0", "50", "100"}));

    // One found work: the figure is 100, not a division by zero.
    rec.calls.clear();
    rec.figures.clear();
    const std::vector<std::int16_t> one{3};
    EXPECT_EQ(printFoundWorksReport(rec.context(), library, one), PrintOutcome::Finished);
    EXPECT_EQ(rec.figures, std::vector<std::string>{"100"});
}
