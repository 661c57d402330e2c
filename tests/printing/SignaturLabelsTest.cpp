/*
 * Checks the printing of call-number labels by recording the device calls of
 * printNewSignaturLabels and printSignaturLabel through a RecordingFixture. labelsByPage rebuilds
 * the labels from those calls: each SelectFont opens a label, and the turned TextOut calls that
 * follow fill it. The tests check the label font record, ten labels per page at fixed positions,
 * the progress figure at the start of each label, headings and page numbers, and that an empty
 * list opens no printer.
 */
#include "printing/SignaturLabels.h"

#include "tests/printing/PrintTestSupport.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// One drawn label: its characters with their positions and font.
struct Label {
    std::vector<Text> chars;
    std::string figure; // progress figure when the label began
};

// A StartPage must come before the first SelectFont, because each label is appended to
// pages.back(). The nth SelectFont takes figuresAtFont[n], or "" once that list runs out, which
// lets callers pass {}.
std::vector<std::vector<Label>> labelsByPage(const std::vector<PrintCall>& calls,
                                             const std::vector<std::string>& figuresAtFont) {
    std::vector<std::vector<Label>> pages;
    bool inLabel = false;
    std::size_t font = 0;
    for (const PrintCall& c : calls) {
        switch (c.kind) {
        case PrintCall::Kind::StartPage:
            pages.emplace_back();
            break;
        case PrintCall::Kind::SelectFont:
            EXPECT_EQ(c.x, 100); // height
            EXPECT_EQ(c.y, 50);  // width
            EXPECT_EQ(c.text, "Arial");
            pages.back().push_back({{}, font < figuresAtFont.size() ? figuresAtFont[font] : ""});
            ++font;
            inLabel = true;
            break;
        case PrintCall::Kind::SelectDefaultFont:
            inLabel = false;
            break;
        case PrintCall::Kind::TextOut:
            // Each TextOut's labelFont flag must match whether a label is open, so text outside a
            // label has to use the default font.
            EXPECT_EQ(c.labelFont, inLabel);
            if (inLabel) {
                EXPECT_EQ(c.escapement, 900);
                pages.back().back().chars.push_back({c.x, c.y, c.text});
            }
            break;
        default:
            break;
        }
    }
    return pages;
}

// One text per character, each 100 units right of the one before it. For example, "RO-7" at (66,
// 500) gives R at 66, O at 166, - at 266 and 7 at 366.
std::vector<Text> expectedLabel(int x0, int y0, const std::string& s) {
    std::vector<Text> out;
    for (std::size_t j = 0; j < s.size(); ++j)
        out.push_back({x0 + 100 * static_cast<int>(j), y0, s.substr(j, 1)});
    return out;
}

} // namespace

TEST(SignaturLabels, LabelFontRecord) {
    const LogicalFont f = labelFont();
    EXPECT_EQ(f.height, 100);
    EXPECT_EQ(f.width, 50);
    EXPECT_EQ(f.escapement, 900);
    EXPECT_EQ(f.orientation, 0);
    EXPECT_EQ(f.weight, 700);
    EXPECT_EQ(f.quality, 2);
    EXPECT_EQ(f.pitchAndFamily, 0x22);
    EXPECT_EQ(f.faceName, "Arial");
}

TEST(SignaturLabels, TwentyFiveLabelsOnThreePages) {
    RecordingFixture rec;
    std::vector<std::string> figuresAtFont;
    // A SelectFont starts each label, so this records the figure the window showed as that label
    // began.
    rec.observer = [&](const PrintCall& c) {
        if (c.kind == PrintCall::Kind::SelectFont)
            figuresAtFont.push_back(progressFigure());
    };
    SortedTextCollection list;
    for (int i = 1; i <= 25; ++i)
        list.insert("RO-" + std::to_string(i));
    ASSERT_EQ(printNewSignaturLabels(rec.context(), list), PrintOutcome::Finished);

    const auto pages = labelsByPage(rec.calls, figuresAtFont);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), 10u);
    EXPECT_EQ(pages[1].size(), 10u);
    EXPECT_EQ(pages[2].size(), 5u);
    // Integer division gives 400 / 6 = 66.
    const int x0 = 2400 / 6 / 6; // 66
    int i = 0;
    for (const auto& page : pages) {
        int k = 0;
        for (const Label& label : page) {
            // In list order: RO-1, RO-10, RO-11, ..., RO-2, RO-20, ...
            EXPECT_EQ(label.chars, expectedLabel(x0, 280 * k + 500, list.at(i)));
            // Label i expects 4 * i, which equals 100 * i / 25 for these 25 labels: "0" for the
            // first label and "96" for the last.
            EXPECT_EQ(label.figure, std::to_string(4 * i));
            ++k;
            ++i;
        }
    }
    // The collection sorts as text, so "RO-10" follows "RO-1" directly.
    EXPECT_EQ(list.at(1), "RO-10");
    const auto texts = pagesOf(rec.calls);
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(pageNumberOf(texts[p]), std::to_string(p + 1));
        // The 84th text of each page is expected to be the heading.
        EXPECT_EQ(texts[p][83].text, "Neu eingef\xFCgte Werk-Signaturen");
    }
    EXPECT_EQ(rec.calls.back().kind, PrintCall::Kind::EndDoc);
}

// Eleven labels AB-10 to AB-20: page one holds ten, the last of them (AB-19) at 500 + 280 * 9 =
// 3020, and AB-20 starts page two at 500.
TEST(SignaturLabels, EleventhLabelStartsPageTwoAtTheTop) {
    RecordingFixture rec;
    SortedTextCollection list;
    for (int i = 10; i <= 20; ++i)
        list.insert("AB-" + std::to_string(i));
    ASSERT_EQ(printNewSignaturLabels(rec.context(), list), PrintOutcome::Finished);
    const auto pages = labelsByPage(rec.calls, {});
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[1].size(), 1u);
    EXPECT_EQ(pages[1][0].chars, expectedLabel(66, 500, "AB-20"));
    EXPECT_EQ(pages[0][9].chars, expectedLabel(66, 3020, "AB-19"));
}

// No printer is opened, no call is recorded and no progress window is left visible.
TEST(SignaturLabels, EmptyListStartsNoJob) {
    RecordingFixture rec;
    SortedTextCollection list;
    EXPECT_EQ(printNewSignaturLabels(rec.context(), list), PrintOutcome::NothingToPrint);
    EXPECT_EQ(rec.printersMade, 0);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(findTopLevel("ABORTDLG"), nullptr);
}

TEST(SignaturLabels, CurrentWorkLabel) {
    // The cases are a short call number, an empty one and one of ten characters. The empty one
    // still opens one label (checked below), but that label has no characters.
    for (const std::string signatur : {"RO-12", "", "AB-1234567"}) {
        RecordingFixture rec;
        WorkRecord w;
        w.clear();
        setField(w, WorkField::Autoren, "Fontane");
        setField(w, WorkField::Titel, "Effi Briest");
        setField(w, WorkField::Jahr, "1895");
        setField(w, WorkField::Ort, "Berlin"); // not on the label
        setField(w, WorkField::Signatur, signatur);
        ASSERT_EQ(printSignaturLabel(rec.context(), w), PrintOutcome::Finished);

        const auto pages = pagesOf(rec.calls);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0][83].text, "Aktuelle Signatur");
        const std::vector<Text> body = bodyOf(pages[0]);
        std::vector<Text> expected{{(2400 - 17 * 30) / 2, 260, "Aktuelle Signatur"},
                                   {10, 7 * 52, "Autoren:"},
                                   {400, 7 * 52, "Fontane"},
                                   {10, 8 * 52, "Titel:"},
                                   {400, 8 * 52, "Effi Briest"},
                                   {10, 9 * 52, "Jahr:"},
                                   {400, 9 * 52, "1895"},
                                   {10, 12 * 52, "Signatur:"}};
        // The label characters start in the value column, 150 below the Signatur: line.
        for (const Text& t : expectedLabel(400, 12 * 52 + 150, signatur))
            expected.push_back(t);
        EXPECT_EQ(body, expected) << signatur;
        EXPECT_EQ(pageNumberOf(pages[0]), "1");
        EXPECT_EQ(rec.figures, std::vector<std::string>{"100"});
        // Ten characters span 1000 units from the value column.
        if (signatur.size() == 10) {
            // Ten characters put the last one at 400 + 9 * 100 = 1300.
            EXPECT_EQ(body.back().x, 400 + 900);
        }
        const auto labels = labelsByPage(rec.calls, {});
        EXPECT_EQ(labels[0].size(), 1u);
    }
}
