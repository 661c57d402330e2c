#include "core/WorkShape.h"

#include "core/FieldWidths.h"
#include "core/WorkRecord.h"
#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace katalox;

namespace {

// The rule as plainly as it can be put: split at the separators and look at
// each piece. Returns where the last piece begins, 0 for no work.
std::size_t soundByPieces(std::string_view entry) {
    if (entry.empty() || entry.size() > kMaxPackedWorkLength ||
        entry.find('\0') != std::string_view::npos)
        return 0;
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t end = entry.find(kFieldSeparator, from);
        pieces.push_back(entry.substr(from, end - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    if (pieces.size() != kWorkFieldCount)
        return 0;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k].size() > kWorkFieldWidths[k] - 1)
            return 0;
    return static_cast<std::size_t>(pieces.back().data() - entry.data());
}

// Works of every length, with fields near their limits and now and then a
// byte damaged, and texts of random bytes.
std::vector<std::string> sampleEntries() {
    std::mt19937 random(20261217);
    const auto below = [&random](std::size_t n) {
        return static_cast<std::size_t>(random() % static_cast<unsigned>(n));
    };
    std::vector<std::string> entries;
    for (int t = 0; t < 20000; ++t) {
        std::string e;
        if (t % 2 == 0) {
            for (std::size_t k = 0; k < kWorkFieldWidths.size(); ++k) {
                if (k > 0)
                    e += kFieldSeparator;
                const std::size_t most = kWorkFieldWidths[k] - 1;
                // Now and then one over the limit, often just at it.
                const std::size_t pick = below(20);
                const std::size_t length = pick == 0   ? most + 1
                                           : pick < 10 ? most
                                                       : below(most + 1);
                for (std::size_t j = 0; j < length; ++j)
                    e += static_cast<char>(' ' + below(200));
            }
            if (below(4) == 0 && !e.empty()) {
                const char damage[] = {'\0', kFieldSeparator, 'x', '\xFF', '\x01'};
                e[below(e.size())] = damage[below(sizeof damage)];
            }
        } else {
            const std::size_t length = below(kMaxPackedWorkLength + 10);
            for (std::size_t j = 0; j < length; ++j) {
                const std::size_t r = below(60);
                e += r == 0 ? '\0' : r < 4 ? kFieldSeparator : static_cast<char>(below(256));
            }
        }
        entries.push_back(std::move(e));
    }
    // Empty fields only, and every length from the shortest work up.
    for (std::size_t extra = 0; extra + 13 <= kMaxPackedWorkLength + 2; ++extra) {
        std::string e(13, kFieldSeparator);
        e.insert(7 + 1, std::string(extra, 'b')); // into Bemerkung
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

// The check agrees with the rule, and finds where the Signatur begins.
TEST(WorkShape, AgreesWithThePlainRule) {
    const std::vector<std::string> entries = sampleEntries();
    std::size_t sound = 0;
    for (const std::string& e : entries) {
        const std::size_t expected = soundByPieces(e);
        sound += expected != 0 ? 1 : 0;
        EXPECT_EQ(workShapeSound(e), expected != 0) << e.size() << " bytes";
        ASSERT_EQ(soundWorkSignaturStart(e), expected) << e.size() << " bytes: " << e;
    }
    // The samples hold both kinds in number.
    EXPECT_GT(sound, entries.size() / 10);
    EXPECT_LT(sound, entries.size() / 2);
}

// Each byte of the longest work matters: made a zero byte or a separator, or
// a separator made a letter, the work is no longer sound.
TEST(WorkShape, EveryByteOfTheLongestWorkCounts) {
    const std::string longest = katalox::testing::longestPackedWork();
    ASSERT_EQ(longest.size(), kMaxPackedWorkLength);
    EXPECT_EQ(soundWorkSignaturStart(longest),
              longest.size() - mostCharacters(WorkField::Signatur));
    // A longer text cannot be a work.
    EXPECT_EQ(workShape(longest + "x").fault, ShapeFault::TooLong);
    for (std::size_t at = 0; at < longest.size(); ++at) {
        std::string damaged = longest;
        damaged[at] = '\0';
        EXPECT_EQ(workShape(damaged).fault, ShapeFault::ZeroByte) << "at " << at;
        damaged[at] = longest[at] == kFieldSeparator ? 'x' : kFieldSeparator;
        EXPECT_EQ(soundWorkSignaturStart(damaged), 0u) << "at " << at;
    }
}

// The first fault in reading order is the one named, with its field.
TEST(WorkShape, NamesTheFirstFaultAndItsField) {
    const std::string sep(1, kFieldSeparator);
    struct Case {
        std::string entry;
        ShapeFault fault;
        int field;
    };
    const std::string threeFields = "Romane" + sep + "RO" + sep + "12";
    const Case cases[] = {
        {"", ShapeFault::Empty, 0},
        {std::string(kMaxPackedShelfLength + 1, 'x'), ShapeFault::TooLong, 0},
        {threeFields, ShapeFault::None, 0},
        {"Romane" + sep + "ROM" + sep + "12", ShapeFault::FieldTooLong, 1},
        {"Romane" + sep + "RO" + sep + "123456789", ShapeFault::FieldTooLong, 2},
        // Before the field that is too long, the zero byte comes first; after, last.
        {std::string("Rom\0ne", 6) + sep + "ROM" + sep + "1", ShapeFault::ZeroByte, 0},
        {"Romane" + sep + "ROM" + sep + std::string("1\0", 2), ShapeFault::FieldTooLong, 1},
        {"Romane" + sep + "RO", ShapeFault::FieldCount, 2},
        {threeFields + sep + sep, ShapeFault::FieldCount, 5},
    };
    for (const Case& c : cases) {
        const EntryShape shape = entryShape(c.entry, kShelfFieldWidths, kMaxPackedShelfLength);
        EXPECT_EQ(shape.fault, c.fault) << c.entry;
        if (c.fault == ShapeFault::FieldTooLong || c.fault == ShapeFault::FieldCount) {
            EXPECT_EQ(shape.field, c.field) << c.entry;
        }
    }
    EXPECT_EQ(entryShape(threeFields, kShelfFieldWidths, kMaxPackedShelfLength).lastField,
              threeFields.size() - 2);
}
