#include "core/SignaturKey.h"

#include "core/TextCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace katalox;

namespace {

bool sameKey(SignaturKey a, SignaturKey b) {
    return a.hash == b.hash && a.code == b.code;
}

} // namespace

// Read in place from the end of a work (as loading does) or from a text of its
// own, every call number of 0 to 16 bytes gets the same key.
TEST(SignaturKey, InPlaceEqualsOnItsOwn) {
    std::mt19937 random(20261217);
    for (int t = 0; t < 5000; ++t) {
        std::string bytes(32, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        const std::size_t length = static_cast<std::size_t>(t) % 17;
        const char* end = bytes.data() + 16 + static_cast<std::size_t>(t) % 17;
        const std::string_view signatur(end - length, length);
        ASSERT_TRUE(sameKey(signaturKeyBefore(end, length), signaturKey(signatur)))
            << length << " bytes";
    }
}

// Call numbers that compare equal (a-z folded) have equal keys; the shelf code
// is the first two bytes folded, 0 for a missing byte.
TEST(SignaturKey, FoldsAsTheComparisonDoes) {
    const char* pairs[][2] = {
        {"RO-17", "ro-17"}, {"Ly-3", "lY-3"}, {"", ""}, {"k", "K"}, {"zz-9999", "ZZ-9999"}};
    for (const auto& pair : pairs) {
        ASSERT_EQ(compareTextNoCase(pair[0], pair[1]), 0);
        EXPECT_TRUE(sameKey(signaturKey(pair[0]), signaturKey(pair[1]))) << pair[0];
    }
    EXPECT_EQ(signaturKey("ro-1").code, 'R' | 'O' << 8);
    EXPECT_EQ(signaturKey("\xE4x").code, 0xE4 | 'X' << 8); // umlauts are not folded
    EXPECT_EQ(signaturKey("r").code, 'R');
    EXPECT_EQ(signaturKey("").code, 0);
    // Different call numbers differ in their hashes (these at least).
    EXPECT_NE(signaturKey("RO-17").hash, signaturKey("RO-18").hash);
    EXPECT_NE(signaturKey("RO-1").hash, signaturKey("RO-1 ").hash);
}
