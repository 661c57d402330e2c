#include "core/WorkFields.h"

#include <gtest/gtest.h>

#include <string>

using namespace katalox;

namespace {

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
    for (const std::string& p : packed) {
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
}

} // namespace
