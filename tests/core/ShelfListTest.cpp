/*
 * Tests ShelfList, which keeps shelves as packed text entries in case-insensitive name order, and
 * packShelf and unpackShelf, which convert between a ShelfRecord and such an entry. An entry holds
 * the name, code and last number joined by kFieldSeparator. A list must first be created with
 * newShelfList or handed a ready collection through adopt. Before that, changes report ShelfError
 * and lookups find nothing. Lookups by name ignore case, while shelfNameForCode compares codes
 * exactly; takeShelfCode reads a shelf's code and last number back, and setShelfNumber writes a
 * new number into its entry.
 */
#include "core/ShelfList.h"
#include "core/WorkRecord.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace katalox;

namespace {

// A one-character string holding the separator, used to build expected packed entries.
const std::string kSep(1, kFieldSeparator);

// Inserts three shelves out of name order; the SB shelf gets no number, so its packed entry ends
// in 0, as InsertRemoveRename expects.
ShelfList threeShelves() {
    ShelfList s;
    s.newShelfList();
    s.insertShelf(makeShelf("Romane", "RO", "3"));
    s.insertShelf(makeShelf("Sachb\xFC"
                            "cher",
                            "SB"));
    s.insertShelf(makeShelf("Lyrik", "LY", "12"));
    return s;
}

// Copies the packed entries of the underlying collection in their stored order.
std::vector<std::string> entries(const ShelfList& s) {
    return {s.collection()->begin(), s.collection()->end()};
}

} // namespace

TEST(ShelfRecord, PackAndUnpack) {
    EXPECT_EQ(packShelf(makeShelf("Romane", "RO", "3")), "Romane" + kSep + "RO" + kSep + "3");
    ShelfRecord r;
    // Filling the record with 'x' means every terminator checked below must have been written by
    // unpackShelf itself.
    std::memset(&r, 'x', sizeof r);
    unpackShelf("Romane" + kSep + "RO" + kSep + "3", r);
    EXPECT_STREQ(r.Name, "Romane");
    EXPECT_STREQ(r.Kurzbezeichnung, "RO");
    EXPECT_STREQ(r.LetzteNummer, "3");
    // Name holds at most 30 characters and LetzteNummer 7, so these are the last bytes of those
    // fields and must end the text.
    EXPECT_EQ(r.Name[30], '\0');
    EXPECT_EQ(r.LetzteNummer[7], '\0');

    // Damaged strings never write past the fields.
    unpackShelf(std::string(50, 'N') + kSep + "ROX" + kSep + "123456789" + kSep + "extra", r);
    // The 50 N are cut to 30, ROX to RO and 123456789 to 1234567, and the fourth piece is ignored.
    EXPECT_EQ(std::string(r.Name), std::string(30, 'N'));
    EXPECT_STREQ(r.Kurzbezeichnung, "RO");
    EXPECT_STREQ(r.LetzteNummer, "1234567");
    // An empty string empties the fields instead of leaving the previous values in place.
    unpackShelf("", r);
    EXPECT_STREQ(r.Name, "");
    EXPECT_STREQ(r.Kurzbezeichnung, "");
}

TEST(ShelfList, WithoutAShelfList) {
    ShelfList s;
    EXPECT_EQ(s.shelfCount(), 0);
    EXPECT_EQ(s.insertShelf(makeShelf("Romane", "RO")), Status::ShelfError);
    EXPECT_EQ(s.removeShelf("Romane"), Status::ShelfError);
    EXPECT_EQ(s.setShelfNumber(1, "Romane"), Status::ShelfError);
    EXPECT_EQ(s.findShelfIndex("Romane"), -1);
    EXPECT_FALSE(s.shelfExists("Romane", "RO"));
    // A failed code lookup answers with the text "hallo" rather than an empty string.
    EXPECT_EQ(s.shelfNameForCode("RO"), "hallo");
    EXPECT_FALSE(s.takeShelfCode("Romane").valid);
    s.renameShelf("Neu", "Romane"); // nothing to do, nothing breaks
    SortedTextCollection names;
    names.insert("old");
    // Even without a list, fillShelfNames empties the target collection.
    s.fillShelfNames(names);
    EXPECT_EQ(names.count(), 0);
}

TEST(ShelfList, KeepsNameOrderAndAnswersLookups) {
    ShelfList s = threeShelves();
    EXPECT_EQ(s.shelfCount(), 3);
    // Index 0 is Lyrik because entries are kept in name order rather than insertion order, and the
    // lookup ignores case.
    EXPECT_EQ(s.findShelfIndex("lyrik"), 0);
    EXPECT_EQ(s.findShelfIndex("ROMANE"), 1);
    EXPECT_EQ(s.findShelfIndex("Krimi"), -1);
    EXPECT_TRUE(s.shelfNameExists("romane"));
    // shelfExists is true when either the name or the code is already in use, so a new shelf must
    // differ in both.
    EXPECT_TRUE(s.shelfExists("Krimi", "ro")); // code taken without case
    EXPECT_TRUE(s.shelfExists("romane", "XX"));
    EXPECT_FALSE(s.shelfExists("Krimi", "KR"));
    EXPECT_EQ(s.shelfNameForCode("SB"), "Sachb\xFC"
                                        "cher");
    EXPECT_EQ(s.shelfNameForCode("sb"), "hallo"); // exact comparison
    EXPECT_EQ(s.shelfNameForCode("KR"), "hallo");

    // The number is LetzteNummer read as an integer; a shelf made without one reads as 0.
    const auto code = s.takeShelfCode("Lyrik");
    EXPECT_TRUE(code.valid);
    EXPECT_EQ(code.code, "LY");
    EXPECT_EQ(code.number, 12);
    EXPECT_EQ(s.takeShelfCode("Sachb\xFC"
                              "cher")
                  .number,
              0);

    SortedTextCollection names;
    names.insert("stale");
    s.fillShelfNames(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Lyrik", "Romane",
                                        "Sachb\xFC"
                                        "cher"}));
}

TEST(ShelfList, InsertRemoveRename) {
    ShelfList s = threeShelves();
    // Inserting a name already present returns Ok but adds nothing, so the status alone does not
    // tell whether a shelf was added.
    EXPECT_EQ(s.insertShelf(makeShelf("Romane", "RO", "3")), Status::Ok); // equal: discarded
    EXPECT_EQ(s.shelfCount(), 3);

    // The new name comes first and the old one second; the entry is re-sorted and keeps its code
    // and number.
    s.renameShelf("Abenteuer", "Romane");
    EXPECT_EQ(s.findShelfIndex("Abenteuer"), 0); // moved in the order
    const auto code = s.takeShelfCode("Abenteuer");
    EXPECT_EQ(code.code, "RO");
    EXPECT_EQ(code.number, 3);
    EXPECT_FALSE(s.shelfNameExists("Romane"));

    EXPECT_EQ(s.removeShelf("lyrik"), Status::Ok);
    // Removing an unknown name is not an error and leaves the list as it was.
    EXPECT_EQ(s.removeShelf("Krimi"), Status::Ok); // no such shelf: nothing changes
    EXPECT_EQ(entries(s), (std::vector<std::string>{"Abenteuer" + kSep + "RO" + kSep + "3",
                                                    "Sachb\xFC"
                                                    "cher" +
                                                        kSep + "SB" + kSep + "0"}));

    ShelfList empty;
    empty.newShelfList();
    EXPECT_EQ(empty.removeShelf("Romane"), Status::Ok);
    EXPECT_EQ(empty.shelfCount(), 0);
}

TEST(ShelfList, SetShelfNumberWritesTheDecimalText) {
    ShelfList s = threeShelves();
    EXPECT_EQ(s.setShelfNumber(12, "romane"), Status::Ok);
    EXPECT_EQ(s.takeShelfCode("Romane").number, 12);
    EXPECT_EQ(entries(s)[1], "Romane" + kSep + "RO" + kSep + "12");
    EXPECT_EQ(s.setShelfNumber(5, "Krimi"), Status::ShelfError);
}

TEST(ShelfList, AFullListRefusesAnotherShelf) {
    // Names from R100000 upward are already in text order, so appending them without sorting still
    // gives a valid list for adopt.
    auto shelves = std::make_unique<PackedCollection>(16380, 5);
    for (int i = 0; i < ShelfList::kMaxShelves; ++i)
        shelves->appendUnchecked(packShelf(makeShelf("R" + std::to_string(100000 + i), "XX")));
    ShelfList s;
    s.adopt(std::move(shelves));
    EXPECT_EQ(s.insertShelf(makeShelf("A", "AA")), Status::ShelvesFull);
    // The refused insert leaves all kMaxShelves entries, which is 16379.
    EXPECT_EQ(s.shelfCount(), 16379);
    EXPECT_EQ(s.findShelfIndex("A"), -1);
}

TEST(ShelfList, DamagedNumbersAndEntries) {
    struct Case {
        const char* number;
        int expected;
    };
    // LetzteNummer read as a decimal integer: leading blanks skipped, 0 when not a number.
    const Case cases[] = {{"0", 0}, {"  42", 42}, {"abc", 0},
                          {"", 0},  {"7x", 7},    {"9999999", 9999999}};
    for (const Case& c : cases) {
        ShelfList s;
        s.newShelfList();
        // A fresh list for each case keeps one number from affecting the next.
        s.insertShelf(makeShelf("Romane", "RO", c.number));
        EXPECT_EQ(s.takeShelfCode("Romane").number, c.expected) << c.number;
    }

    auto shelves = std::make_unique<PackedCollection>();
    // An entry with no separators at all, which only a damaged file or adopt can supply.
    shelves->appendUnchecked("");
    ShelfList s;
    s.adopt(std::move(shelves));
    const auto code = s.takeShelfCode(""); // an empty entry has an empty name
    // Such an entry is reported as invalid, with a single blank as its code.
    EXPECT_EQ(code.code, " ");
    EXPECT_FALSE(code.valid);
    // Writing a number under the empty name is refused as well.
    EXPECT_EQ(s.setShelfNumber(1, ""), Status::ShelfError);
}
