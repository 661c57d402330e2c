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

// Every way of checking, the vector ones included, agrees with the rule, and
// finds where the Signatur begins.
TEST(WorkShape, EveryCheckAgreesWithThePlainRule) {
    const std::vector<std::string> entries = sampleEntries();
    const std::vector<WorkShapeCheck> checks = workShapeChecks();
    ASSERT_FALSE(checks.empty());
    std::size_t sound = 0;
    for (const std::string& e : entries) {
        const std::size_t expected = soundByPieces(e);
        sound += expected != 0 ? 1 : 0;
        EXPECT_EQ(workShapeSound(e), expected != 0) << e.size() << " bytes";
        for (const WorkShapeCheck& check : checks)
            ASSERT_EQ(check.signaturStart(e), expected)
                << check.name << ", " << e.size() << " bytes: " << e;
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
    for (const WorkShapeCheck& check : workShapeChecks()) {
        EXPECT_EQ(check.signaturStart(longest),
                  longest.size() - mostCharacters(WorkField::Signatur))
            << check.name;
        // A longer text cannot be a work.
        EXPECT_EQ(check.signaturStart(longest + "x"), 0u) << check.name;
        for (std::size_t at = 0; at < longest.size(); ++at) {
            std::string damaged = longest;
            damaged[at] = '\0';
            EXPECT_EQ(check.signaturStart(damaged), 0u) << check.name << " at " << at;
            damaged[at] = longest[at] == kFieldSeparator ? 'x' : kFieldSeparator;
            EXPECT_EQ(check.signaturStart(damaged), 0u) << check.name << " at " << at;
        }
    }
}
