#include "core/CaseFold.h"
#include "core/TextCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

using namespace katalox;

namespace {

// The rule as the program always had it, written out: the 26 bytes 'a' (0x61)
// to 'z' (0x7A) become 0x41 to 0x5A, all other 230 byte values stay.
unsigned expectedFold(unsigned byte) {
    return byte >= 0x61 && byte <= 0x7A ? byte - 0x20 : byte;
}

// compareTextNoCase written out byte by byte: the first folded bytes that
// differ decide; a text that ends first compares by its terminator (0).
int expectedCompare(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = static_cast<int>(expectedFold(static_cast<unsigned char>(a[i])));
        const int y = static_cast<int>(expectedFold(static_cast<unsigned char>(b[i])));
        if (x != y)
            return x - y;
    }
    const auto at = [](const std::string& t, std::size_t i) {
        return i < t.size() ? static_cast<int>(expectedFold(static_cast<unsigned char>(t[i]))) : 0;
    };
    return at(a, n) - at(b, n);
}

} // namespace

TEST(CaseFold, FoldsExactlyAtoZAmongAllByteValues) {
    int changed = 0;
    for (unsigned b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(foldedByte(c), expectedFold(b)) << b;
        EXPECT_EQ(static_cast<unsigned char>(foldCase(c)), expectedFold(b)) << b;
        changed += foldedByte(c) != b;
    }
    EXPECT_EQ(changed, 26);
    // Umlauts, their capitals and the Latin-1 small letters keep their bytes.
    for (const char c : {'\xE4', '\xF6', '\xFC', '\xC4', '\xDF', '\xE0', '\xFE', '\xFF'})
        EXPECT_EQ(foldCase(c), c);
}

TEST(CaseFold, FoldedCaseFoldsEveryByteOfAText) {
    std::string all, expected;
    for (unsigned b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
        expected.push_back(static_cast<char>(expectedFold(b)));
    }
    EXPECT_EQ(foldedCase(all), expected);
    EXPECT_EQ(foldedCase("Ab-12 \xE4x"), "AB-12 \xE4X");
}

// The sort key folds eight bytes at once; each byte must fold as the rule says
// whatever its neighbours are, and the key must order as compareTextNoCase.
TEST(CaseFold, EightByteKeyFoldsEachByteByTheRule) {
    for (unsigned at = 0; at < 7; ++at)
        for (unsigned x = 0; x < 256; ++x)
            for (unsigned y = 0; y < 256; ++y) {
                char bytes[8];
                for (unsigned k = 0; k < 8; ++k)
                    bytes[k] = static_cast<char>(x * 7 + y * 13 + k * 31);
                bytes[at] = static_cast<char>(x);
                bytes[at + 1] = static_cast<char>(y);
                std::uint64_t expected = 0;
                for (const char c : bytes)
                    expected = expected << 8 | expectedFold(static_cast<unsigned char>(c));
                ASSERT_EQ(foldedBigEndian(bytes), expected) << at << " " << x << " " << y;
            }
}

TEST(CaseFold, CompareTextNoCaseComparesFoldedBytes) {
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned y = 0; y < 256; ++y) {
            const std::string a{'M', static_cast<char>(x)}, b{'m', static_cast<char>(y)};
            const int expected =
                static_cast<int>(expectedFold(x)) - static_cast<int>(expectedFold(y));
            ASSERT_EQ(compareTextNoCase(a, b), expected) << x << " " << y;
        }
}

// Texts alike but for case up to a byte that differs (or up to the end of
// one), at every place in and across the eight-byte steps and the first 32
// bytes looked at at once.
TEST(CaseFold, CompareTextNoCaseFindsTheFirstDifferenceAnywhere) {
    std::mt19937 random(1217);
    const auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    const char letters[] = "aAzZmM09 \x08\xE4\xC4";
    for (int t = 0; t < 80000; ++t) {
        std::string a(below(t % 2 == 0 ? 25 : 80), ' ');
        for (char& c : a)
            c = letters[below(sizeof letters - 1)];
        std::string b = a;
        for (char& c : b)
            if (below(3) == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                c = static_cast<char>(c ^ 0x20); // the other case of a letter
        if (!b.empty() && below(4) != 0)
            b[below(static_cast<unsigned>(b.size()))] = static_cast<char>(below(256));
        if (below(4) == 0)
            b.resize(below(static_cast<unsigned>(b.size()) + 3), 'q');
        ASSERT_EQ(compareTextNoCase(a, b), expectedCompare(a, b)) << a << " / " << b;
        ASSERT_EQ(compareTextNoCase(b, a), expectedCompare(b, a)) << b << " / " << a;
    }
}
