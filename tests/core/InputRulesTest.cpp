/*
 * Checks the input rules the edits and the insert check rely on: which Windows-1252 codes each
 * character set admits, which set and line-break rule each work field gets, the year range, which
 * fields count as missing and in what order, which fields are trimmed, and upper-casing over the
 * whole byte range. Sets are checked by listing their members across all 256 codes, so adding or
 * dropping a single code fails. complete() builds a record with nothing missing, and each case
 * spoils or empties fields from there.
 */
#include "core/InputRules.h"
#include "core/Windows1252Table.h"

#include <gtest/gtest.h>

#include <string>

using namespace katalox;

namespace {

// Every code of the set, as a text of Windows-1252 bytes.
std::string members(CharacterSet set) {
    std::string out;
    // Walks the byte values in ascending order, so the result is sorted by code and compares
    // directly with a literal.
    for (int c = 0; c < 256; ++c)
        if (inCharacterSet(set, static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(c));
    return out;
}

WorkRecord complete() {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, "Mann, Thomas");
    setField(r, WorkField::Titel, "Der Zauberberg");
    setField(r, WorkField::Jahr, "1924");
    setField(r, WorkField::Ort, "Berlin");
    setField(r, WorkField::Verlag, "Fischer");
    return r;
}

} // namespace

TEST(InputRules, CharacterSetsHoldExactlyTheirCodes) {
    EXPECT_EQ(members(CharacterSet::Letters),
              " &(),-./:;ABCDEFGHIJKLMNOPQRSTUVWXYZ^`"
              "abcdefghijklmnopqrstuvwxyz\xB4\xC4\xD6\xDC\xE4\xF6\xFC");
    EXPECT_EQ(members(CharacterSet::Digits), "0123456789");
    // ShelfName keeps the letters of Letters but of its punctuation only the blank and the hyphen.
    EXPECT_EQ(members(CharacterSet::ShelfName),
              " -ABCDEFGHIJKLMNOPQRSTUVWXYZ^`"
              "abcdefghijklmnopqrstuvwxyz\xB4\xC4\xD6\xDC\xE4\xF6\xFC");
    const std::string any = members(CharacterSet::AnyText);
    // 256 codes less the 32 controls below 0x20, DEL and the five codes listed as unassigned below
    // leave 218.
    EXPECT_EQ(any.size(), 256u - 32 - 1 - 5); // no controls, no DEL, no unassigned codes
    for (int c : {0x00, 0x08, 0x09, 0x0A, 0x0D, 0x1F, 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(inCharacterSet(CharacterSet::AnyText, static_cast<unsigned char>(c))) << c;
    // Ties AnyText to isAssignedCode for every code from 0x20 up, so the two tables can't drift
    // apart.
    for (int c = 0x20; c < 256; ++c) // every character of Windows-1252 but DEL
        EXPECT_EQ(inCharacterSet(CharacterSet::AnyText, static_cast<unsigned char>(c)),
                  c != 0x7F && isAssignedCode(static_cast<unsigned char>(c)))
            << c;
    // Spot checks at the edges of the printable ranges.
    for (int c : {0x20, 0x7E, 0x80, 0x9F, 0xA0, 0xDF, 0xFF})
        EXPECT_TRUE(inCharacterSet(CharacterSet::AnyText, static_cast<unsigned char>(c))) << c;
}

TEST(InputRules, EachFieldHasTheSetOfItsEdit) {
    const struct {
        WorkField field;
        CharacterSet set;
    } cases[] = {
        {WorkField::Autoren, CharacterSet::Letters},
        {WorkField::Titel, CharacterSet::AnyText},
        {WorkField::Jahr, CharacterSet::Digits},
        {WorkField::Ort, CharacterSet::Letters},
        {WorkField::Verlag, CharacterSet::Letters},
        {WorkField::Herausgeber, CharacterSet::Letters},
        {WorkField::Schlagworte, CharacterSet::Letters},
        {WorkField::Bemerkung, CharacterSet::AnyText},
        {WorkField::Band, CharacterSet::Digits},
        {WorkField::Auflage, CharacterSet::Digits},
        {WorkField::Jahrgang, CharacterSet::Digits},
        {WorkField::Heftnummer, CharacterSet::Digits},
        {WorkField::Seiten, CharacterSet::Digits},
    };
    // Signatur has no row here, so its set is not checked.
    for (const auto& c : cases)
        EXPECT_EQ(characterSetOf(c.field), c.set) << fieldName(c.field);
    // Titel shares AnyText with Bemerkung, yet only Bemerkung takes line breaks.
    EXPECT_TRUE(holdsLineBreaks(WorkField::Bemerkung));
    EXPECT_FALSE(holdsLineBreaks(WorkField::Titel));
}

TEST(InputRules, YearRange) {
    const struct {
        const char* jahr;
        bool ok;
    } cases[] = {{"1700", true}, {"3000", true},  {"1699", false}, {"3001", false}, {"999", false},
                 {"", false},    {" 1800", true}, {"01750", true}, {"99999", false}};
    // The range is 1700 to 3000 inclusive; a leading blank or zero still passes, so " 1800" and
    // "01750" are in range while "99999" is above it.
    for (const auto& c : cases)
        EXPECT_EQ(isYearInRange(c.jahr), c.ok) << '"' << c.jahr << '"';
    // yearValue reads leading digits up to the first non-digit: "12ab" gives 12, an empty text
    // gives 0.
    EXPECT_EQ(yearValue(""), 0);
    EXPECT_EQ(yearValue("12ab"), 12);
}

TEST(InputRules, MissingFieldsInTheOrderOfTheInsertCheck) {
    EXPECT_TRUE(missingFields(complete()).empty());

    WorkRecord r = complete();
    // Three spoilt fields at once, so the test also pins the order in which missingFields reports
    // them.
    setField(r, WorkField::Verlag, "-"); // punctuation only counts as missing
    setField(r, WorkField::Titel, "   ");
    setField(r, WorkField::Jahr, "999");
    // The expected order Verlag, Titel, Jahr is not the order of the record's fields.
    EXPECT_EQ(missingFields(r),
              (std::vector<WorkField>{WorkField::Verlag, WorkField::Titel, WorkField::Jahr}));

    r = complete();
    // Herausgeber, Schlagworte and Seiten are not required: emptying them leaves nothing missing.
    setField(r, WorkField::Herausgeber, "");
    setField(r, WorkField::Schlagworte, "");
    setField(r, WorkField::Seiten, "");
    setField(r, WorkField::Ort, "\xC4"); // Ä is a letter
    EXPECT_TRUE(missingFields(r).empty());
}

TEST(InputRules, TrimmingTakesTheSevenTextFields) {
    WorkRecord r;
    r.clear();
    // Every field gets the same padded text, so after trimming the only difference is which fields
    // isTrimmedField selects.
    for (int k = 0; k < kWorkFieldCount; ++k)
        setField(r, static_cast<WorkField>(k), "  1 ");
    trimTextFields(r);
    for (int k = 0; k < kWorkFieldCount; ++k) {
        const WorkField f = static_cast<WorkField>(k);
        // Trimmed fields lose blanks on both sides; the others keep them exactly.
        EXPECT_EQ(fieldText(r, f), isTrimmedField(f) ? "1" : "  1 ") << fieldName(f);
    }
    // Bemerkung is trimmed although it takes line breaks; Jahr and Signatur keep their blanks.
    EXPECT_TRUE(isTrimmedField(WorkField::Bemerkung));
    EXPECT_FALSE(isTrimmedField(WorkField::Jahr));
    EXPECT_FALSE(isTrimmedField(WorkField::Signatur));
}

TEST(InputRules, UpperCaseOfWindows1252) {
    const struct {
        unsigned char in, out;
    } cases[] = {{'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {0xE4, 0xC4}, {0xFE, 0xDE},
                 {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0x9A, 0x8A}, {0x9C, 0x8C},
                 {0x9E, 0x8E}, {0xFF, 0x9F}, {0x83, 0x83}, {'1', '1'}};
    // ASCII letters and most codes from 0xE0 to 0xFE move down by 0x20; 0xF7, 0xDF and 0xB5 stay;
    // 0x9A, 0x9C and 0x9E map to 0x8A, 0x8C and 0x8E, and 0xFF to 0x9F.
    for (const auto& c : cases)
        EXPECT_EQ(upperCase1252(c.in), c.out) << int(c.in);
    EXPECT_TRUE(isPictureLetter('a'));
    // isPictureLetter accepts 0xDF although upperCase1252 leaves it unchanged, so having a capital
    // is not what it tests.
    EXPECT_TRUE(isPictureLetter(0xDF));
    EXPECT_FALSE(isPictureLetter('7'));
    EXPECT_FALSE(isPictureLetter('-'));
}
