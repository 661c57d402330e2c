/*
 * Prints index lists and a single marked line into a recording fixture, then checks the drawn
 * texts page by page. With the fixture's default page, each list page has a heading, a title and
 * up to 49 lines. The title is at index 0 of the body and list line k is at x 10, y (7 + k) * 52.
 * The checks also cover page numbers and the progress figures recorded on the way.
 */
#include "printing/ListPrintouts.h"

#include "tests/printing/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Suffixes 1000 and up all have four digits, so the sorted order equals the numeric order; the
// expectations read list.at(i) anyway.
SortedTextCollection linesList(int n) {
    SortedTextCollection list;
    for (int i = 0; i < n; ++i)
        list.insert("Zeile " + std::to_string(1000 + i));
    return list;
}

} // namespace

TEST(ListPrintouts, HundredLinesOnPagesOfFortyNineFortyNineAndTwo) {
    RecordingFixture rec;
    const SortedTextCollection list = linesList(100);
    ASSERT_EQ(printIndexList(rec.context(), list, "Autoren-Liste"), PrintOutcome::Finished);

    const auto pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 3u);
    // 100 lines at 49 per page give 49, 49 and 2.
    const std::size_t perPage[3] = {49, 49, 2};
    int i = 0;
    for (std::size_t p = 0; p < 3; ++p) {
        const auto body = bodyOf(pages[p]);
        ASSERT_EQ(body.size(), perPage[p] + 1) << "page " << p + 1; // and the title
        EXPECT_EQ(body[0].text, "Autoren-Liste");
        for (std::size_t k = 0; k < perPage[p]; ++k, ++i)
            EXPECT_EQ(body[k + 1], (Text{10, (7 + static_cast<int>(k)) * 52, list.at(i)}));
        EXPECT_EQ(pageNumberOf(pages[p]), std::to_string(p + 1));
    }
    // On the first page, indexes 0 to 82 hold the two heading lines and the 81-hyphen rule, and 83
    // holds the title. Index 83 + 49 is the 49th list line, at y (7 + 48) * 52 = 55 * 52.
    EXPECT_EQ(pagesOf(rec.calls)[0][83 + 49].y, 55 * 52); // the last list line is line 55
    EXPECT_EQ(rec.figures.front(), "0");
    EXPECT_EQ(rec.figures.back(), "100");
}

// 400 lines must still give exactly 101 figures, 0 to 100 in order, with no figure repeated or
// skipped.
TEST(ListPrintouts, FiguresStayWithinHundredForLongLists) {
    RecordingFixture rec;
    const SortedTextCollection list = linesList(400);
    ASSERT_EQ(printIndexList(rec.context(), list, "Titel-Liste"), PrintOutcome::Finished);
    ASSERT_EQ(rec.figures.size(), 101u);
    for (std::size_t i = 0; i < rec.figures.size(); ++i)
        EXPECT_EQ(rec.figures[i], std::to_string(i));
}

TEST(ListPrintouts, PageTooShortForListLinesStillTakesOneLinePerPage) {
    RecordingFixture rec;
    rec.setup.page = {2400, 600}; // 11 lines: linesPerPage 6
    const SortedTextCollection list = linesList(3);
    ASSERT_EQ(printIndexList(rec.context(), list, "Verlags-Liste"), PrintOutcome::Finished);
    const auto pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        int found = 0;
        for (const Text& t : pages[p])
            if (t.x == 10 && t.y == 7 * 52) {
                EXPECT_EQ(t.text, list.at(static_cast<int>(p)));
                ++found;
            }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(pageNumberOf(pages[p], 52, 6), std::to_string(p + 1));
    }
}

TEST(ListPrintouts, SingleLineListShowsHundredAndLongLinesAreNotCut) {
    RecordingFixture rec;
    SortedTextCollection list;
    const std::string wide(200, 'W');
    list.insert(wide);
    ASSERT_EQ(printIndexList(rec.context(), list, "Schlagwort-Liste"), PrintOutcome::Finished);
    EXPECT_EQ(rec.figures, std::vector<std::string>{"100"});
    EXPECT_EQ(bodyOf(pagesOf(rec.calls)[0]).at(1), (Text{10, 7 * 52, wide}));
}

TEST(ListPrintouts, MarkedLineAlone) {
    RecordingFixture rec;
    ASSERT_EQ(printListLine(rec.context(), "RO     Romane", "Markiertes Werk"),
              PrintOutcome::Finished);
    const auto pages = pagesOf(rec.calls);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(bodyOf(pages[0]), (std::vector<Text>{{(2400 - 15 * 30) / 2, 260, "Markiertes Werk"},
                                                   {400, 9 * 52, "RO     Romane"}}));
    EXPECT_EQ(pageNumberOf(pages[0]), "1");
    EXPECT_EQ(rec.figures, std::vector<std::string>{"100"});
}
