// How a record's text is fitted to a work field: plain forms, dropped
// characters, the cut at a word boundary, and what has no plain form.
#include "tools/kxtool/FieldFit.h"
#include "tools/kxtool/Windows1252Text.h"

#include <gtest/gtest.h>

#include <ostream>

using katalox::WorkField;
using kxtool::fitToField;

namespace {

// One row of the parameterised table below. The test joins all warnings with "; " and looks for
// said as a substring, so said names one change among possibly several; an empty said requires
// that no warning was given at all.
struct FitCase {
    const char* name;
    WorkField field;
    // Passed to fitToField as it stands, so a case may hold raw escaped bytes, such as a lone
    // combining mark.
    const char* in;   // UTF-8
    // Compared with the fitted text only after toUtf8, because the fitted text is held in the
    // library's own encoding.
    const char* out;  // UTF-8
    const char* said; // a change the warning names; "" when nothing is changed
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

// Names lose what titles keep: ß, accents and digits stay in Titel but become plain letters or are
// dropped in Autoren, Ort, Verlag and Schlagworte. In the long title the words up to "das" end at
// character 54; the next word with its blank would end at 63, past the 60 that Titel holds, so the
// cut falls after "das". In Bemerkung a line break becomes CR LF.
const FitCase kFitCases[] = {
    {"PlainAsciiStays", WorkField::Autoren, "Thomas Mann", "Thomas Mann", ""},
    {"UmlautsStayInNames", WorkField::Autoren, "Jürgen Müller", "Jürgen Müller", ""},
    {"SharpSIsSsInNames", WorkField::Ort, "Gießen", "Giessen", "\"ß\" (U+00DF) → \"ss\""},
    {"SharpSStaysInTitles", WorkField::Titel, "Die Straße", "Die Straße", ""},
    {"AcuteIsPlainInNames", WorkField::Verlag, "Éditions Gallimard", "Editions Gallimard",
     "\"É\" (U+00C9) → \"E\""},
    {"AcuteStaysInTitles", WorkField::Titel, "Café", "Café", ""},
    {"PolishLettersInNames", WorkField::Autoren, "Czesław Miłosz", "Czeslaw Milosz",
     "\"ł\" (U+0142) → \"l\""},
    {"PolishLettersInTitles", WorkField::Titel, "Zażółć gęślą jaźń", "Zazólc gesla jazn",
     "\"ż\" (U+017C) → \"z\""},
    {"CombiningAccentsAreComposedFirst", WorkField::Autoren,
     "Mu\xCC\x88"
     "ller",
     "Müller", ""},
    {"ComposedThenPlain", WorkField::Titel,
     "Lo\xCC\x81"
     "dz\xCC\x81",
     "Lódz", "\"ź\" (U+017A) → \"z\""},
    {"StrayCombiningMarkIsDropped", WorkField::Titel,
     "\xCC\x88"
     "Abc",
     "Abc", "(U+0308) → \"\""},
    {"BracketsLeaveNames", WorkField::Ort, "[Berlin]", "Berlin", "left out \"[\", \"]\""},
    {"DigitsLeaveNames", WorkField::Schlagworte, "Weltkrieg 1939-1945, Deutschland",
     "Weltkrieg, Deutschland", "left out digits"},
    {"DigitsStayInTitles", WorkField::Titel, "1984", "1984", ""},
    {"QuotesLeaveNames", WorkField::Verlag, "Verlag „Die Brücke“", "Verlag Die Brücke",
     "left out \"„\", \"“\""},
    {"ApostropheInNames", WorkField::Autoren, "Flann O'Brien", "Flann O´Brien",
     "\"'\" (U+0027) → \"´\""},
    {"DashInNames", WorkField::Verlag, "Müller – Söhne", "Müller - Söhne",
     "\"–\" (U+2013) → \"-\""},
    {"TabIsABlank", WorkField::Titel, "A\tB", "A B", "control characters as blanks"},
    {"LineBreaksStayInBemerkung", WorkField::Bemerkung, "Zeile 1\nZeile 2", "Zeile 1\r\nZeile 2",
     ""},
    {"LongTextIsCutAtAWord", WorkField::Titel,
     "Eine sehr lange Geschichte von dem Mann der auszog das Fürchten zu lernen und heimkam",
     "Eine sehr lange Geschichte von dem Mann der auszog das",
     "cut at a word boundary to 54 of 85 characters"},
};

class FitTable : public ::testing::TestWithParam<FitCase> {};

// The refusal is checked first and stops the case, because a refused text has no fitted form worth
// comparing.
TEST_P(FitTable, GivesThePlainFormAndSaysWhat) {
    const FitCase& c = GetParam();
    const kxtool::FittedText fitted = fitToField(c.in, c.field);
    ASSERT_EQ(fitted.refusal, "");
    EXPECT_EQ(kxtool::toUtf8(fitted.text), c.out);
    // The warnings are joined into one string so that one substring check finds said at any
    // position in the list.
    std::string all;
    for (const std::string& change : fitted.changes)
        all += change + "; ";
    if (*c.said == '\0')
        EXPECT_EQ(all, "");
    else
        EXPECT_NE(all.find(c.said), std::string::npos) << all;
    // Every case must fit, not only the long one. The byte size of the fitted text is held against
    // the field's character limit, so in Bemerkung each CR LF uses two of them.
    EXPECT_LE(fitted.text.size(), katalox::mostCharacters(c.field));
}

INSTANTIATE_TEST_SUITE_P(Cases, FitTable, ::testing::ValuesIn(kFitCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Brackets and quotes are dropped from names, but a character with no plain form makes the whole
// text refused. Reasons are matched as substrings, so only the quoted part has to appear.
TEST(FitToField, RefusesWhatHasNoPlainForm) {
    const struct {
        WorkField field;
        const char* in;
        const char* reason;
    } cases[] = {
        {WorkField::Titel, "Ὀδύσσεια", "has no plain form that Titel takes"},
        {WorkField::Autoren, "Lu Xun 鲁迅", "\"鲁\" (U+9C81) has no plain form that Autoren takes"},
        {WorkField::Verlag, "Verlag 100% Bio", "\"%\" (U+0025) has no plain form"},
        {WorkField::Titel, "bad \xFF bytes", "bytes that are not UTF-8"},
    };
    for (const auto& c : cases) {
        const kxtool::FittedText fitted = fitToField(c.in, c.field);
        EXPECT_NE(fitted.refusal.find(c.reason), std::string::npos)
            << c.in << ": " << fitted.refusal;
    }
}

// Forty lines of six characters each grow to seven with CR LF, 280 in all, well over what
// Bemerkung takes, so a cut is forced. The cut must not end between the CR and the LF of a line
// break.
TEST(FitToField, ACutNeverSplitsALineBreak) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Zeile\n";
    const kxtool::FittedText fitted = fitToField(text, WorkField::Bemerkung);
    ASSERT_EQ(fitted.refusal, "");
    ASSERT_FALSE(fitted.text.empty());
    EXPECT_NE(fitted.text.back(), '\r');
    EXPECT_LE(fitted.text.size(), katalox::mostCharacters(WorkField::Bemerkung));
}

// A trailing ISBD mark goes together with its blank, and a final full stop goes after a word. The
// full stop stays after a single initial, on a lone abbreviation and in an ellipsis, and empty
// text stays empty.
TEST(ClosingPunctuation, IsbdMarksAtTheEndGo) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Der Zauberberg :", "Der Zauberberg"},
        {"Roman /", "Roman"},
        {"Mann, Thomas,", "Mann, Thomas"},
        {"Berlin ;", "Berlin"},
        {"Schmidt, J.", "Schmidt, J."},
        {"Goethe, Johann Wolfgang von.", "Goethe, Johann Wolfgang von"},
        {"Jr.", "Jr."},
        {"Und dann ...", "Und dann ..."},
        {"Titel = ", "Titel"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kxtool::withoutClosingPunctuation(c.in), c.out) << c.in;
}

// Each field takes one number from free catalogue text. Jahr takes the four-digit year even after
// a volume number; Seiten takes the arabic page count after roman numerals or a volume count. The
// result is empty where no number fits, as for "19XX" or "Neuausg.".
TEST(NumberFor, EachDigitsFieldTakesItsNumber) {
    const struct {
        WorkField field;
        const char* in;
        const char* out;
    } cases[] = {
        {WorkField::Jahr, "c1999", "1999"},
        {WorkField::Jahr, "[1887?]", "1887"},
        {WorkField::Jahr, "Bd. 2, 1850", "1850"},
        {WorkField::Jahr, "19XX", ""},
        {WorkField::Seiten, "XII, 345 S.", "345"},
        {WorkField::Seiten, "xv, 573 p. : ill.", "573"},
        {WorkField::Seiten, "2 Bände, 800 Seiten", "800"},
        {WorkField::Seiten, "412", "412"},
        {WorkField::Seiten, "p. cm.", ""},
        {WorkField::Auflage, "2. Aufl.", "2"},
        {WorkField::Auflage, "Neuausg.", ""},
        {WorkField::Band, "Bd. 3", "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kxtool::numberFor(c.field, c.in), c.out) << c.in;
}

} // namespace
