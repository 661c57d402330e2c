/*
 * Checks page measuring, rules, centred text and the report page's heading and foot against a
 * recording printer device. The default device gives a 2400-wide page with 52-unit lines. Centring
 * uses an average character width of 30, and rules are 81 hyphens 27 apart.
 */
#include "printing/PageFrame.h"
#include "tests/support/RecordingPrinterDevice.h"

#include "tests/printing/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Keeps only the TextOut calls, as position and text, and drops page, font and document calls.
std::vector<Text> textsOf(const RecordingPrinterDevice& d) {
    std::vector<Text> out;
    for (const PrintCall& c : d.calls())
        if (c.kind == PrintCall::Kind::TextOut)
            out.push_back({c.x, c.y, c.text});
    return out;
}

// Expected rule: hyphen i at x 27 * i on line y, so 81 hyphens end at 27 * 80 = 2160.
std::vector<Text> rule(int y, int hyphens) {
    std::vector<Text> out;
    for (int i = 0; i < hyphens; ++i)
        out.push_back({27 * i, y, "-"});
    return out;
}

} // namespace

TEST(PageFrame, MeasuresTheExamplePage) {
    RecordingPrinterDevice d;
    const PageMetrics m = measurePage(d);
    EXPECT_EQ(m.pageWidth, 2400);
    EXPECT_EQ(m.lineHeight, 52);
    EXPECT_EQ(m.charsPerLine, 80);
    EXPECT_EQ(m.linesPerPage, 58);

    RecordingPrinterDevice::Setup leading;
    leading.defaultFont = {50, 4, 30};
    leading.page = {2000, 1000};
    // Characters per line follow width / 30: 2400 / 30 = 80, and 2000 / 30 = 66. Lines per page
    // here are 1000 / 56 = 17, minus 5 = 12.
    const PageMetrics l = measurePage(RecordingPrinterDevice(leading));
    EXPECT_EQ(l.lineHeight, 56);
    EXPECT_EQ(l.linesPerPage, 1000 / 56 - 5);
    EXPECT_EQ(l.charsPerLine, 66);
}

TEST(PageFrame, RuleHasEightyOneHyphensTwentySevenApart) {
    RecordingPrinterDevice d;
    drawRule(d, 156);
    const auto texts = textsOf(d);
    ASSERT_EQ(texts.size(), 81u);
    EXPECT_EQ(texts, rule(156, 81));
    EXPECT_EQ(texts.back().x, 2160);
}

TEST(PageFrame, CentersByAverageWidthEvenPastTheLeftEdge) {
    RecordingPrinterDevice d;
    drawCentered(d, 10, "abc");
    drawCentered(d, 20, std::string(81, 'x')); // 2430 wide on a 2400 page
    drawCentered(d, 30, "");
    // x = (2400 - 30 * length) / 2: "abc" gives 1155, 81 characters give (2400 - 2430) / 2 = -15
    // with no clamping, and "" gives 1200.
    EXPECT_EQ(textsOf(d),
              (std::vector<Text>{
                  {(2400 - 90) / 2, 10, "abc"}, {-15, 20, std::string(81, 'x')}, {1200, 30, ""}}));
}

TEST(PageFrame, HeadingAndFootLines) {
    RecordingPrinterDevice d;
    beginReportPage(d, kDocumentName, kCreditLine, "Gesamte Bibliothek", 52);
    endReportPage(d, 58, 12, 52);

    std::vector<Text> expected{{(2400 - 15 * 30) / 2, 52, "BUCHWART  V 2.2"},
                               {(2400 - 15 * 30) / 2, 104, "von Wendrich T."}};
    for (const Text& t : rule(156, 81))
        expected.push_back(t);
    expected.push_back({(2400 - 18 * 30) / 2, 260, "Gesamte Bibliothek"});
    for (const Text& t : rule(57 * 52, 81))
        expected.push_back(t);
    expected.push_back({(2400 - 2 * 30) / 2, 58 * 52, "12"});
    EXPECT_EQ(textsOf(d), expected);

    const auto& calls = d.calls();
    EXPECT_EQ(calls.front().kind, PrintCall::Kind::StartPage);
    EXPECT_EQ(calls.back().kind, PrintCall::Kind::EndPage);
}
