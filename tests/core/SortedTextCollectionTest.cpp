/*
 * Tests SortedTextCollection, a list of texts kept in compareTextNoCase order that discards any
 * text equal to one it already holds. Capacity starts at 10 and grows by the growth value only
 * when an insert finds the list full, adding at least one slot each time. The list stops at
 * kMaxEntries, which is 16380 entries.
 */
#include "core/SortedTextCollection.h"

#include <gtest/gtest.h>

#include <vector>

using namespace katalox;

namespace {

std::vector<std::string> entries(const SortedTextCollection& c) {
    return {c.begin(), c.end()};
}

} // namespace

TEST(SortedTextCollection, KeepsCompareTextNoCaseOrderAndDiscardsEquals) {
    SortedTextCollection c;
    // Upper- and lower-case spellings of one name count as equal, and bytes above 0x7F sort after
    // Z.
    for (const char* t : {"Zola", "goethe", "\xC4gypten", "Mann", "Anna", "GOETHE", "mann"})
        c.insert(t);
    EXPECT_EQ(entries(c),
              (std::vector<std::string>{"Anna", "goethe", "Mann", "Zola", "\xC4gypten"}));
    const auto dup = c.insert("ZOLA");
    EXPECT_FALSE(dup.inserted);
    // An equal text is refused with inserted false and the index of the text already there.
    EXPECT_EQ(dup.index, 3);
    EXPECT_EQ(c.at(3), "Zola"); // the first text stays
    EXPECT_EQ(c.count(), 5);
}

TEST(SortedTextCollection, FindsRemovesAndSearches) {
    SortedTextCollection c;
    for (const char* t : {"b", "d", "a", "c"})
        c.insert(t);
    EXPECT_EQ(c.indexOf("C"), 2);
    EXPECT_EQ(c.indexOf("e"), -1);
    EXPECT_EQ(c.indexOf(""), -1);
    // firstThat gives the index of the first entry, in stored order, for which the predicate
    // holds.
    EXPECT_EQ(c.firstThat([](const std::string& s) { return s >= "c"; }), 2);
    EXPECT_EQ(c.firstThat([](const std::string&) { return false; }), -1);
    c.removeAt(1);
    EXPECT_EQ(entries(c), (std::vector<std::string>{"a", "c", "d"}));
    c.removeAll();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.capacity(), 10); // never shrinks
}

TEST(SortedTextCollection, CapacityGrowsByItsGrowthWhenFull) {
    struct Case {
        int growth, inserts, capacity;
    };
    // With growth 5 from capacity 10, the 11th insert raises capacity to 15 and the 16th to 20;
    // with growth 3, the 11th gives 13.
    const Case cases[] = {
        {5, 0, 10},  {5, 10, 10}, {5, 11, 15}, {5, 15, 15},
        {5, 16, 20}, {5, 21, 25}, {3, 11, 13}, {3, 14, 16},
    };
    for (const Case& c : cases) {
        SortedTextCollection col(10, c.growth);
        for (int i = 0; i < c.inserts; ++i)
            col.insert("t" + std::to_string(1000 + i));
        EXPECT_EQ(col.capacity(), c.capacity) << c.growth << " / " << c.inserts;
        EXPECT_EQ(col.growth(), c.growth);
        // A discarded equal text does not grow it.
        if (c.inserts > 0) {
            col.insert("T1000");
            EXPECT_EQ(col.capacity(), c.capacity);
        }
    }
}

TEST(SortedTextCollection, HoldsAtMost16380Entries) {
    SortedTextCollection c;
    for (int i = 0; i < SortedTextCollection::kMaxEntries; ++i)
        c.appendUnchecked(std::to_string(100000 + i));
    EXPECT_EQ(c.count(), 16380);
    EXPECT_EQ(c.capacity(), 16380);
    // At the limit an insert fails with index -1 and nothing moves, even though this text would
    // sort first.
    const auto r = c.insert("000");
    EXPECT_FALSE(r.inserted);
    EXPECT_EQ(r.index, -1);
    EXPECT_EQ(c.count(), 16380);
    EXPECT_EQ(c.at(0), "100000");
}

TEST(SortedTextCollection, ZeroOrNegativeGrowthStillGrowsByOne) {
    // A growth of 0 or below still adds one slot whenever an insert finds the list full.
    SortedTextCollection c(1, 0);
    c.insert("a");
    c.insert("b");
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.capacity(), 2);
    EXPECT_EQ(c.growth(), 0);
    SortedTextCollection n(0, -7);
    n.insert("x");
    EXPECT_EQ(n.count(), 1);
    EXPECT_EQ(n.capacity(), 1);
}
