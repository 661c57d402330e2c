/*
 * Checks the fixed layouts that the record types and the width helpers share: each work field's
 * offset, width, character limit, last index and edit limit, the shelf record's offsets and
 * limits, the search criteria's sizes and limits, and the two routines that read and write
 * fixed-width text. The work case table is the one place the layout is spelled out, so a change to
 * one field's width must move every later offset and the packed length with it. No library or file
 * is needed; every check works on records built in memory.
 */
#include "core/FieldWidths.h"
#include "core/FixedText.h"
#include "core/ShelfList.h"
#include "core/Suchattribute.h"
#include "core/WorkRecord.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace katalox;

namespace {

// Width counts every byte of the field, so the characters it holds are width minus one and the
// edit limit is one below that again.
struct WorkFieldCase {
    WorkField field;
    std::size_t offset; // in the 594-byte record
    std::size_t width;
    int editLimit; // characters the main window's edit takes
};

} // namespace

// The record layout as the works file and every screen know it: offsets,
// widths, and the edit limits one below what a field holds.
TEST(FieldWidths, WorkRecordLayoutAndEditLimits) {
    // Offsets run without gaps, each the previous offset plus its width: Titel at 0 + 61 = 61,
    // Jahr at 61 + 61 = 122, and Signatur ends at 583 + 11 = 594, the record's full size.
    const WorkFieldCase cases[] = {
        {WorkField::Autoren, 0, 61, 59},       {WorkField::Titel, 61, 61, 59},
        {WorkField::Jahr, 122, 6, 4},          {WorkField::Ort, 128, 61, 59},
        {WorkField::Verlag, 189, 61, 59},      {WorkField::Herausgeber, 250, 61, 59},
        {WorkField::Schlagworte, 311, 61, 59}, {WorkField::Bemerkung, 372, 181, 179},
        {WorkField::Band, 553, 6, 4},          {WorkField::Auflage, 559, 6, 4},
        {WorkField::Jahrgang, 565, 6, 4},      {WorkField::Heftnummer, 571, 6, 4},
        {WorkField::Seiten, 577, 6, 4},        {WorkField::Signatur, 583, 11, 9},
    };
    WorkRecord r;
    r.clear();
    for (const WorkFieldCase& c : cases) {
        SCOPED_TRACE(fieldName(c.field));
        // Only the field's address relative to the record start is compared, so the contents set
        // by clear() play no part in the offset.
        EXPECT_EQ(fieldData(r, c.field) - reinterpret_cast<const char*>(&r),
                  static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(fieldWidth(c.field), c.width);
        // For Bemerkung, width 181 gives 180 characters and last index 180, while its edit limit
        // is 179.
        EXPECT_EQ(mostCharacters(c.field), c.width - 1);
        EXPECT_EQ(lastIndex(c.field), static_cast<int>(c.width) - 1);
        EXPECT_EQ(editLimit(c.field), c.editLimit);
    }
    // 593 is one less than the 594 bytes the table covers.
    EXPECT_EQ(kMaxPackedWorkLength, 593u);
}

TEST(FieldWidths, ShelfRecordLayout) {
    ShelfRecord r;
    const auto* base = reinterpret_cast<const char*>(&r);
    EXPECT_EQ(r.Kurzbezeichnung - base, 31);
    // Kurzbezeichnung takes the three bytes from 31 to 34, one more than the two characters it may
    // hold.
    EXPECT_EQ(r.LetzteNummer - base, 34);
    EXPECT_EQ(mostCharacters(ShelfField::Name), 30u);
    EXPECT_EQ(mostCharacters(ShelfField::Kurzbezeichnung), 2u);
    EXPECT_EQ(mostCharacters(ShelfField::LetzteNummer), 7u);
    EXPECT_EQ(kMaxPackedShelfLength, 41u);
}

// What the search dialog takes: 59 characters for the name and title
// criteria, 4 for the year, 9 for the call number, 30 for the shelf name.
TEST(FieldWidths, SearchCriteriaWidthsAndLimits) {
    // Sizes come from sizeof on the struct's own members, so the table follows the declaration of
    // Suchattribute rather than a second list of numbers.
    Suchattribute s;
    const struct {
        Criterion criterion;
        std::size_t size;
        std::size_t limit;
    } cases[] = {
        {Criterion::Autor1, sizeof s.Autor1, 59},
        {Criterion::Autor2, sizeof s.Autor2, 59},
        {Criterion::Titelwort, sizeof s.Titelwort, 59},
        {Criterion::Schlagwort1, sizeof s.Schlagwort1, 59},
        {Criterion::Schlagwort2, sizeof s.Schlagwort2, 59},
        {Criterion::Jahr, sizeof s.Jahr, 4},
        {Criterion::Herausgeber, sizeof s.Herausgeber, 59},
        {Criterion::Signatur, sizeof s.Signatur, 9},
        {Criterion::Regal, sizeof s.Regal, 30},
    };
    for (const auto& c : cases) {
        // The criterion is traced by its enum number, since no name function is used for criteria
        // here.
        SCOPED_TRACE(static_cast<int>(c.criterion));
        EXPECT_EQ(criterionWidth(c.criterion), c.size);
        EXPECT_EQ(criterionLimit(c.criterion), c.limit);
    }
}

// One routine reads and one writes every fixed-width text.
TEST(FixedText, ReadsUpToTheTerminatorNeverPastTheField) {
    // The bytes after the zero must be ignored, so x, y and z never reach the result.
    const char withTerminator[6] = {'a', 'b', '\0', 'x', 'y', 'z'};
    EXPECT_EQ(fixedText(withTerminator), "ab");
    // With no zero byte inside, the read stops at the array's size and returns all four
    // characters.
    const char full[4] = {'a', 'b', 'c', 'd'}; // no terminator inside the field
    EXPECT_EQ(fixedText(full), "abcd");
    // A zero in the first byte gives an empty text although later bytes are set.
    const char empty[3] = {'\0', 'q', 'q'};
    EXPECT_EQ(fixedText(empty), "");
}

TEST(FixedText, WritesCutToOneLessThanTheWidthAndZeroFilled) {
    char field[6];
    // Filling with a non-zero byte first makes any byte that setFixedText leaves untouched show up
    // in the comparison.
    std::memset(field, 0x55, sizeof field);
    // Eight characters into six bytes: five are kept and the sixth becomes the zero byte.
    setFixedText(field, "abcdefgh");
    EXPECT_EQ(std::string(field, sizeof field), std::string("abcde\0", 6));
    // A shorter text zero-fills the rest, clearing the leftovers of the earlier write.
    setFixedText(field, "xy");
    EXPECT_EQ(std::string(field, sizeof field), std::string("xy\0\0\0\0", 6));
    // An empty view clears the whole field.
    setFixedText(field, std::string_view{});
    EXPECT_EQ(std::string(field, sizeof field), std::string(6, '\0'));
}
