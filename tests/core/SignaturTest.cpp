/*
 * Tests assignSignatur, which takes a shelf's next number from the ShelfList, writes code-number
 * into the work's Signatur field and advances the shelf's last number. The Catalogue then stores
 * works and finds them by that call number. Because the counter lives in the shelf entry, it keeps
 * rising when works are deleted, moved to another shelf or never stored, and a renamed shelf keeps
 * it. The remaining tests check the grammar of call numbers. parseSignatur splits one into a
 * two-character code and a number from 1 to 32767, makeSignatur and formSignatur build one, and
 * isShelfCode is checked against shared tables.
 */
#include "core/Signatur.h"
#include "core/Catalogue.h"
#include "core/ShelfList.h"

#include "tests/support/SignaturCases.h"

#include <gtest/gtest.h>

using namespace katalox;

namespace {

// A cleared work with an author and a title but no call number.
WorkRecord newWork(std::string_view autoren) {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, "T");
    return r;
}

} // namespace

TEST(Signatur, NumbersRunPerShelfAndAreNeverReused) {
    ShelfList s;
    s.newShelfList();
    EXPECT_EQ(s.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    EXPECT_EQ(s.insertShelf(makeShelf("Science Fiction", "SF", "7")), Status::Ok);
    Catalogue c;
    c.newCatalogue();
    // The numbers start at 1 because Romane was inserted without a last number.
    for (const char* expected : {"RO-1", "RO-2", "RO-3"}) {
        WorkRecord r = newWork(expected);
        EXPECT_EQ(assignSignatur(r, "Romane", s).value_or(""), expected);
        EXPECT_EQ(fieldText(r, WorkField::Signatur), expected);
        // Each new work is marked as new before storeWork; the moved work further down is stored
        // without this and replaces the work it was read as.
        c.markNewWork();
        EXPECT_EQ(c.storeWork(r), Status::Ok);
    }
    WorkRecord r;
    ASSERT_EQ(c.findWorkBySignatur("RO-3", r), Status::Ok);
    EXPECT_EQ(c.deleteCurrentWork(r), Status::Ok);
    WorkRecord fourth = newWork("D");
    // The result is RO-4, not RO-3: deleting a work does not give back its number, and the shelf
    // name is matched without regard to case.
    EXPECT_EQ(assignSignatur(fourth, "romane", s).value_or(""), "RO-4");

    // Moving RO-2 to SF: it gets SF-8; RO keeps its number.
    ASSERT_EQ(c.findWorkBySignatur("RO-2", r), Status::Ok);
    // Science Fiction started at 7, so the moved work gets SF-8, and the Romane counter stays
    // where it was.
    EXPECT_EQ(assignSignatur(r, "Science Fiction", s).value_or(""), "SF-8");
    EXPECT_EQ(c.storeWork(r), Status::Ok);
    EXPECT_EQ(s.takeShelfCode("Science Fiction").number, 8);
    // Romane stays at 4 although the fourth work was never stored, because assignSignatur advances
    // the shelf at once.
    EXPECT_EQ(s.takeShelfCode("Romane").number, 4);
    // Two works remain: RO-1, and the moved work, now SF-8.
    EXPECT_EQ(c.cataloguePosition().count, 2);
    EXPECT_EQ(c.findWorkBySignatur("RO-2", r), Status::SignaturNotFound);
    EXPECT_EQ(c.findWorkBySignatur("SF-8", r), Status::Ok);
}

TEST(Signatur, RenamingAShelfKeepsItsNumbering) {
    ShelfList s;
    s.newShelfList();
    EXPECT_EQ(s.insertShelf(makeShelf("Romane", "RO", "5")), Status::Ok);
    s.renameShelf("Erz\xE4hlungen", "Romane");
    WorkRecord r = newWork("A");
    // Numbering follows the entry rather than the name, so the renamed shelf continues from 5 with
    // its old code.
    EXPECT_EQ(assignSignatur(r, "Erz\xE4hlungen", s).value_or(""), "RO-6");
}

TEST(Signatur, RefusesToPass32767WithoutChangingAnything) {
    struct Case {
        const char* last;
        const char* expected; // "" when refused
    };
    // 32767 is the largest number allowed, so a shelf already at 32767 or beyond is refused; a
    // last number of 0 gives the first number.
    const Case cases[] = {
        {"32766", "RO-32767"}, {"32767", ""}, {"40000", ""}, {"9999999", ""}, {"0", "RO-1"},
    };
    for (const Case& c : cases) {
        ShelfList s;
        s.newShelfList();
        EXPECT_EQ(s.insertShelf(makeShelf("Romane", "RO", c.last)), Status::Ok);
        WorkRecord r = newWork("A");
        setField(r, WorkField::Signatur, "XX-9");
        // This copy shows that a refused assignment leaves the work's old call number untouched.
        const WorkRecord before = r;
        const auto sig = assignSignatur(r, "Romane", s);
        if (*c.expected) {
            EXPECT_EQ(sig.value_or(""), c.expected);
            EXPECT_EQ(fieldText(r, WorkField::Signatur), c.expected);
        } else {
            EXPECT_FALSE(sig.has_value()) << c.last;
            EXPECT_EQ(r, before) << c.last;
            // The shelf entry must still equal what was inserted, byte for byte, so no number was
            // taken.
            EXPECT_EQ(s.collection()->at(0), packShelf(makeShelf("Romane", "RO", c.last)));
        }
    }
}

TEST(Signatur, UnknownShelfIsRefused) {
    ShelfList s;
    s.newShelfList();
    WorkRecord r = newWork("A");
    // A shelf name missing from the list gives no call number and leaves the field empty.
    EXPECT_FALSE(assignSignatur(r, "Romane", s).has_value());
    EXPECT_EQ(fieldText(r, WorkField::Signatur), "");
}

TEST(Signatur, ShelfCodeOfACallNumber) {
    EXPECT_EQ(shelfCodeOf("RO-12"), "RO");
    EXPECT_EQ(shelfCodeOf("R"), "R");
    EXPECT_EQ(shelfCodeOf(""), "");
    // A zero byte inside the first two bytes ends the code, as in a fixed-width field padded with
    // zeros.
    EXPECT_EQ(shelfCodeOf(std::string_view("R\0O-1", 5)), "R"); // as a record's field holds it
}

// Accepted call numbers have exactly two upper-case code characters (upper-case umlauts included),
// a hyphen, and a number from 1 to 32767 without leading zeros; each refused case breaks one of
// these rules.
TEST(Signatur, CallNumbers) {
    const struct {
        const char* text;
        bool ok;
        const char* code;
        int number;
    } cases[] = {
        {"RO-1", true, "RO", 1},
        {"RO-32767", true, "RO", 32767},
        {"\xC4\xD6-12", true, "\xC4\xD6", 12}, // a code of umlauts, as "&&" takes them
        {"RO-32768", false, "", 0},
        {"RO-0", false, "", 0},
        {"RO-05", false, "", 0},
        {"ro-5", false, "", 0}, // stored call numbers are in upper case
        {"R1-5", false, "", 0},
        {"R-15", false, "", 0},
        {"RO5", false, "", 0},
        {"RO-", false, "", 0},
        {"RO-1a", false, "", 0},
        {"RO-123456", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases) {
        const auto parts = parseSignatur(c.text);
        ASSERT_EQ(parts.has_value(), c.ok) << c.text;
        if (parts) {
            EXPECT_EQ(parts->code, c.code);
            EXPECT_EQ(parts->number, c.number);
        }
    }
    // formSignatur turns lower case into upper case, including bytes in the upper half of the code
    // page, and accepts text that is not a full call number.
    EXPECT_EQ(formSignatur("ro-5"), "RO-5");
    EXPECT_EQ(formSignatur("\xE4\xFF-7"), "\xC4\x9F-7");
    EXPECT_EQ(formSignatur("r"), "R");
}

namespace {

// A parameterised fixture, so each row of kSignaturCases runs as its own test.
class SignaturGrammar : public ::testing::TestWithParam<katalox::testing::SignaturCase> {};

// The grammar is what the table says is stored; a stored call number is made
// back from its parts unchanged, and what import and print form is stored.
TEST_P(SignaturGrammar, TakesWhatTheTableSays) {
    const auto& c = GetParam();
    const auto parts = parseSignatur(c.text);
    ASSERT_EQ(parts.has_value(), c.stored);
    if (parts) {
        // makeSignatur must rebuild exactly the stored text, so parsing and building agree.
        EXPECT_EQ(makeSignatur(parts->code, parts->number), c.text);
    }
    if (c.imported) {
        EXPECT_TRUE(parseSignatur(c.imported).has_value());
    }
    if (c.printed) {
        EXPECT_TRUE(parseSignatur(c.printed).has_value());
    }
}

// Each case's name field becomes the name of its test.
INSTANTIATE_TEST_SUITE_P(Table, SignaturGrammar,
                         ::testing::ValuesIn(katalox::testing::kSignaturCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Signatur, ShelfCodesOfTheTable) {
    for (const auto& c : katalox::testing::kShelfCodeCases) {
        EXPECT_EQ(isShelfCode(c.text), c.code) << c.name;
        if (c.imported) {
            EXPECT_TRUE(isShelfCode(c.imported)) << c.name;
        }
        if (c.printed) {
            EXPECT_TRUE(isShelfCode(c.printed)) << c.name;
        }
    }
    // Every code in kCaseShelfCodes must pass isShelfCode.
    for (const char* code : katalox::testing::kCaseShelfCodes)
        EXPECT_TRUE(isShelfCode(code)) << code;
}

} // namespace
