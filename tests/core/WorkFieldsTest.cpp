#include "core/WorkFields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace katalox;

namespace {

void expectTextsOfUnpackWork(const std::string& p) {
    WorkRecord r;
    unpackWork(p, r);
    const WorkFields fromRecord = WorkFields::fromRecord(r);
    const WorkFields fromPacked = WorkFields::fromPacked(p);
    for (int k = 0; k < kWorkFieldCount; ++k) {
        const auto f = static_cast<WorkField>(k);
        EXPECT_EQ(fromPacked[f], fieldText(r, f)) << "field " << k << " of \"" << p << '"';
        EXPECT_EQ(packedField(p, f), fieldText(r, f)) << "field " << k << " of \"" << p << '"';
        EXPECT_EQ(fromRecord[f], fieldText(r, f));
    }
}

// Reading the fields of a packed string gives the texts unpackWork gives,
// also for strings only a damaged file could hold.
TEST(WorkFields, FromPackedGivesTheTextsOfUnpackWork) {
    using namespace std::string_literals;
    const std::string packed[] = {
        "Mann, Thomas\bDer Zauberberg\b\bBerlin\bFischer\b\b\b\b\b\b\b\b\bRO-1",
        std::string(13, '\b'),
        "",
        "nur Autoren",
        "a\bb\b",
        "A\bB\b1\b2\b3\b4\b5\b6\b7\b8\b9\b10\b11\bRO-1\bmehr\bnoch mehr",
        "Aut\0oren\bTitel"s,
        std::string(80, 'x') + "\b" + std::string(70, 'y') + "\b1234567",
        std::string(13, '\b') + std::string(20, 'S'),
    };
    for (const std::string& p : packed)
        expectTextsOfUnpackWork(p);
}

// Texts of every length up to a few blocks of sixteen bytes, with separators
// and terminators at every place: block edges and the bytes a last, partial
// block reads twice are where a fast reader goes wrong.
TEST(WorkFields, FromPackedGivesTheTextsOfUnpackWorkForRandomTexts) {
    std::mt19937 rng(23);
    for (int n = 0; n < 4000; ++n) {
        const std::size_t length = rng() % 200;
        std::string p;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned pick = rng() % 16;
            p.push_back(pick < 2                      ? '\b'
                        : pick == 2 && rng() % 8 == 0 ? '\0'
                                                      : static_cast<char>('a' + rng() % 26));
        }
        expectTextsOfUnpackWork(p);
    }
}

} // namespace
