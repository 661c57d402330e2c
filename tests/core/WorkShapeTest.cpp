#include "core/WorkShape.h"

#include "core/CaseFold.h"
#include "core/FieldWidths.h"
#include "core/TextCompare.h"
#include "core/WorkRecord.h"
#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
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

// Works whose separators fall on and around the edges of the blocks the
// checks read (16, 32 and 64 bytes, the halves of 64), fields at, below and
// one over their widths, and separators close together.
std::vector<std::string> blockEdgeEntries() {
    std::vector<std::string> entries;
    const auto work = [](const std::array<std::size_t, kWorkFieldCount>& lengths) {
        std::string e;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            if (k > 0)
                e += kFieldSeparator;
            e.append(lengths[k], static_cast<char>('A' + k));
        }
        return e;
    };
    // Field k at its width, one over, or empty, moved along by one byte at a
    // time by the length of Bemerkung (or of Autoren for Bemerkung itself).
    for (std::size_t k = 0; k < kWorkFieldWidths.size(); ++k) {
        const std::size_t mover = k == 7 ? 0 : 7;
        for (std::size_t shift = 0; shift < kWorkFieldWidths[mover]; ++shift)
            for (const std::size_t length :
                 {kWorkFieldWidths[k] - 1, kWorkFieldWidths[k], std::size_t{0}}) {
                std::array<std::size_t, kWorkFieldCount> lengths{};
                lengths.fill(1);
                lengths[mover] = shift;
                lengths[k] = length;
                entries.push_back(work(lengths));
            }
    }
    // The separators close together, in one block or two, one too many
    // or one too few.
    for (const std::size_t autoren : {std::size_t{0}, std::size_t{30}, std::size_t{60}})
        for (std::size_t bemerkung = 0; bemerkung <= 130; ++bemerkung) {
            const std::string e = std::string(autoren, 'a') + std::string(7, kFieldSeparator) +
                                  std::string(bemerkung, 'b') + std::string(6, kFieldSeparator) +
                                  "Sig";
            entries.push_back(e);
            entries.push_back(std::string(e).insert(e.size() - 5, 1, kFieldSeparator));
            entries.push_back(std::string(e).erase(e.size() - 5, 1));
        }
    return entries;
}

// Each way of checking this processor runs gives the plain rule's answer,
// where the Signatur begins or 0.
class WorkShapeWays : public ::testing::TestWithParam<WorkCheck> {
protected:
    void SetUp() override {
        if (!workCheckRuns(GetParam()))
            GTEST_SKIP() << "this processor does not run that way of checking";
    }
};

TEST_P(WorkShapeWays, AgreesWithThePlainRule) {
    std::vector<std::string> entries = sampleEntries();
    const std::vector<std::string> edges = blockEdgeEntries();
    entries.insert(entries.end(), edges.begin(), edges.end());
    std::size_t sound = 0;
    for (const std::string& e : entries) {
        const std::size_t expected = soundByPieces(e);
        sound += expected != 0 ? 1 : 0;
        ASSERT_EQ(soundWorkSignaturStart(e, GetParam()), expected) << e.size() << " bytes: " << e;
    }
    // The samples hold both kinds in number.
    EXPECT_GT(sound, entries.size() / 10);
    EXPECT_LT(sound, entries.size() / 2);
}

// Each byte of the longest work matters: made a zero byte or a separator, or
// a separator made a letter, the work is no longer sound.
TEST_P(WorkShapeWays, EveryByteOfTheLongestWorkCounts) {
    const std::string longest = katalox::testing::longestPackedWork();
    ASSERT_EQ(longest.size(), kMaxPackedWorkLength);
    EXPECT_EQ(soundWorkSignaturStart(longest, GetParam()),
              longest.size() - mostCharacters(WorkField::Signatur));
    for (std::size_t at = 0; at < longest.size(); ++at) {
        std::string damaged = longest;
        damaged[at] = '\0';
        EXPECT_EQ(soundWorkSignaturStart(damaged, GetParam()), 0u) << "at " << at;
        damaged[at] = longest[at] == kFieldSeparator ? 'x' : kFieldSeparator;
        EXPECT_EQ(soundWorkSignaturStart(damaged, GetParam()), 0u) << "at " << at;
    }
}

// Looked at after a work, a work gives where its last field begins as
// alone, and it is known to come after only when it does: by the AVX-512 way
// exactly when both are 64 bytes or more and differ (folded) within their
// first 64, by the other never (left to a comparison). Pairs that differ in
// one byte at every place near and past the first 64, by bytes around the
// letters a-z and A-Z (which fold) and beyond ASCII (which do not), in both
// orders, equal but for case, and damaged.
TEST_P(WorkShapeWays, AfterAWorkKnownAfterOnlyWhenItIs) {
    std::mt19937 random(20261218);
    const auto below = [&random](std::size_t n) {
        return static_cast<std::size_t>(random() % static_cast<unsigned>(n));
    };
    const std::string bytes = "AaZz@[`{mM0\x01\x7F\x80\xC1\xE1\xFA\xFF";
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int t = 0; t < 300; ++t) {
        std::string before;
        for (std::size_t k = 0; k < kWorkFieldCount; ++k) {
            if (k > 0)
                before += kFieldSeparator;
            const std::size_t length = t % 10 == 0 ? below(4) : below(kWorkFieldWidths[k]);
            for (std::size_t j = 0; j < length; ++j)
                before += bytes[below(bytes.size())];
        }
        for (std::size_t at = 0; at < std::min<std::size_t>(before.size(), 100); ++at) {
            std::string entry = before;
            if (before[at] == kFieldSeparator) {
                entry[at] = 'x'; // a field fewer
            } else {
                entry[at] = bytes[below(bytes.size())];
                if (below(8) == 0)
                    entry[at] = kFieldSeparator; // a field more
                else if (below(8) == 0)
                    entry[below(entry.size())] ^= 0x20; // case, or not, elsewhere too
            }
            pairs.emplace_back(before, entry);
            pairs.emplace_back(entry, before);
        }
        pairs.emplace_back(before, before);
        std::string upper = before;
        std::transform(upper.begin(), upper.end(), upper.begin(), foldCase);
        pairs.emplace_back(before, upper);
        pairs.emplace_back(before, before + "x");
    }
    std::size_t knownAfter = 0, alikeIn64 = 0;
    for (const auto& [before, entry] : pairs) {
        std::size_t sameUpTo = 0;
        while (sameUpTo < std::min(before.size(), entry.size()) &&
               foldCase(before[sameUpTo]) == foldCase(entry[sameUpTo]))
            ++sameUpTo;
        const bool firstBytesTell = before.size() >= 64 && entry.size() >= 64 && sameUpTo < 64;
        const bool after = compareTextNoCase(before, entry) < 0;
        const WorkAfter got = checkWorkAfter(before, entry, GetParam());
        ASSERT_EQ(got.signaturStart, soundByPieces(entry)) << before << " | " << entry;
        ASSERT_EQ(got.knownAfter, GetParam() == WorkCheck::Avx512Vbmi2 && firstBytesTell && after)
            << before << " | " << entry;
        knownAfter += got.knownAfter ? 1u : 0u;
        alikeIn64 += before.size() >= 64 && entry.size() >= 64 && !firstBytesTell ? 1u : 0u;
    }
    // Both answers come in number, and so do pairs alike in their first 64
    // bytes.
    if (GetParam() == WorkCheck::Avx512Vbmi2) {
        EXPECT_GT(knownAfter, pairs.size() / 5);
        EXPECT_LT(knownAfter, pairs.size() / 2);
    }
    EXPECT_GT(alikeIn64, pairs.size() / 10);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WorkShapeWays,
                         ::testing::Values(WorkCheck::Sse2, WorkCheck::Avx512Vbmi2),
                         [](const ::testing::TestParamInfo<WorkCheck>& way) {
                             return way.param == WorkCheck::Sse2 ? std::string("Sse2")
                                                                 : std::string("Avx512Vbmi2");
                         });

// Loading takes the fastest way, which this processor runs; the check
// without a way named takes it too.
TEST(WorkShape, TheFastestWayRunsHere) {
    EXPECT_TRUE(workCheckRuns(WorkCheck::Sse2));
    EXPECT_TRUE(workCheckRuns(fastestWorkCheck()));
    for (const std::string& e : sampleEntries()) {
        ASSERT_EQ(soundWorkSignaturStart(e), soundWorkSignaturStart(e, fastestWorkCheck()));
        ASSERT_EQ(workShapeSound(e), soundByPieces(e) != 0);
    }
}

// The check that names faults finds a zero byte anywhere in the longest work,
// and refuses a longer text.
TEST(WorkShape, NamesAZeroByteAnywhereAndATextTooLong) {
    const std::string longest = katalox::testing::longestPackedWork();
    EXPECT_EQ(workShape(longest + "x").fault, ShapeFault::TooLong);
    for (std::size_t at = 0; at < longest.size(); ++at) {
        std::string damaged = longest;
        damaged[at] = '\0';
        EXPECT_EQ(workShape(damaged).fault, ShapeFault::ZeroByte) << "at " << at;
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
