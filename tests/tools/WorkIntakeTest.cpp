/*
 * Tests kxtool::CallNumbersTaken, which records for each call number (code and number) the origin
 * that first took it. add returns that first origin and whether the call number was new, and
 * remove frees a call number for a later add. One test walks hand-picked steps covering repeats,
 * letter case and the largest number. The other runs a long seeded sequence of adds and removals
 * against a std::map that keeps the first origin per key.
 */
#include "tools/kxtool/WorkIntake.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using katalox::SignaturParts;

TEST(CallNumbersTaken, KeepsTheFirstOriginOfEachCallNumber) {
    kxtool::CallNumbersTaken taken;
    struct Step {
        const char* code;
        int number, origin;
        int expectedOrigin;
        bool fresh;
    };
    const Step steps[] = {
        {"RO", 1, 2, 2, true},     {"RO", 1, 3, 2, false},   // a repeat keeps the first
        {"ro", 1, 4, 2, false},                              // letter case folded
        {"RO", 11, 5, 5, true},    {"LY", 1, 6, 6, true},    // neither number nor code alike
        {"R\xD6", 1, 7, 7, true},  {"r\xF6", 1, 8, 8, true}, // umlauts keep their case
        {"RO", 32767, 9, 9, true},
    };
    for (const Step& s : steps) {
        // add returns the origin that holds the call number, plus true only when this call put it
        // there, so RO-1 from origin 3 yields {2, false}.
        const auto [origin, fresh] = taken.add(SignaturParts{s.code, s.number}, s.origin);
        EXPECT_EQ(origin, s.expectedOrigin) << s.code << "-" << s.number;
        EXPECT_EQ(fresh, s.fresh) << s.code << "-" << s.number;
    }
    // A removed call number can be taken anew; the others stay.
    taken.remove({"RO", 1});
    taken.remove({"XX", 5}); // never there
    EXPECT_EQ(taken.add({"RO", 1}, 10), (std::pair{10, true}));
    // RO-11 was never removed, so origin 5 still holds it and origin 11 is turned away.
    EXPECT_EQ(taken.add({"RO", 11}, 11), (std::pair{5, false}));
}

TEST(CallNumbersTaken, AgreesWithAMapThroughGrowthAndRemovals) {
    kxtool::CallNumbersTaken taken;
    std::map<std::pair<std::string, int>, int> model;
    std::mt19937 random(26);
    const char* codes[] = {"RO", "LY", "GE", "AB"};
    for (int i = 0; i < 60000; ++i) {
        // Four codes and numbers from 1 to 20000 make repeats frequent, so both the first-origin
        // path and the fresh path run many times.
        const SignaturParts parts{codes[random() % 4], 1 + static_cast<int>(random() % 20000)};
        const auto key = std::pair{parts.code, parts.number};
        if (random() % 8 == 0) {
            taken.remove(parts);
            model.erase(key);
            continue;
        }
        // emplace leaves an existing entry alone, so it->second is the first origin, which is what
        // add must report.
        const auto [it, fresh] = model.emplace(key, i);
        EXPECT_EQ(taken.add(parts, i), (std::pair{it->second, fresh})) << i;
    }
}

} // namespace
