#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace katalox {

// Byte-wise comparison in which only a-z are folded to A-Z; every other byte
// (umlauts included) compares by its unsigned value. Returns the difference of
// the first unequal pair, 0 when both texts end together.
int compareTextNoCase(std::string_view a, std::string_view b);

// Eight bytes folded as compareTextNoCase folds them (a-z to A-Z), read as a
// big-endian number, so that numbers order as the texts do.
inline std::uint64_t foldedBigEndian(const char* bytes) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    std::uint64_t w;
    std::memcpy(&w, bytes, 8);
    // The high bit of each byte: set for 'a' to 'z' only (bytes from 0x80 up
    // are cleared by ~w); no carry crosses a byte as the high bits are masked.
    const std::uint64_t low7 = w & ~highs;
    const std::uint64_t atLeastA = low7 + ones * (0x80 - 'a');
    const std::uint64_t aboveZ = low7 + ones * (0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~aboveZ & ~w & highs;
    w -= lower >> 2; // 0x80 >> 2 is the 0x20 between a letter's two cases
    if constexpr (std::endian::native == std::endian::little)
        w = __builtin_bswap64(w);
    return w;
}

// Hands the indices 0 to count-1 to `take` in the ascending compareTextNoCase
// order of the texts textAt(i), texts that compare equal in index order: where
// inserting them one by one behind their equals would put them. Texts hold no
// zero byte.
template <typename TextAt, typename Take>
void forEachInOrderNoCase(std::size_t count, const TextAt& textAt, const Take& take) {
    // compareTextNoCase orders texts as a plain unsigned byte comparison of
    // their a-z folded copies does. Sort by the first twelve folded bytes as
    // two numbers and only on a tie by the rest; the index last keeps equal
    // texts in their given order. Sixteen bytes an item keep a result of
    // thousands of lines small.
    struct Item {
        std::uint64_t high;
        std::uint32_t low;
        std::uint32_t index;
    };
    std::vector<Item> items(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view text = textAt(i);
        // A short text's zero padding sorts it first.
        char head[16] = {};
        std::memcpy(head, text.data(), text.size() < 12 ? text.size() : 12);
        items[i] = {foldedBigEndian(head),
                    static_cast<std::uint32_t>(foldedBigEndian(head + 8) >> 32),
                    static_cast<std::uint32_t>(i)};
    }
    const auto rest = [&textAt](std::uint32_t i) {
        const std::string_view text = textAt(i);
        return text.substr(text.size() < 12 ? text.size() : 12);
    };
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        if (const int order = compareTextNoCase(rest(a.index), rest(b.index)); order != 0)
            return order < 0;
        return a.index < b.index;
    });
    for (const Item& item : items)
        take(static_cast<std::size_t>(item.index));
}

// The indices of the texts in the order forEachInOrderNoCase gives.
std::vector<std::size_t> orderNoCase(const std::vector<std::string_view>& texts);

// The first of the texts in [first, last), ascending under compareTextNoCase,
// that is not below `text`.
template <typename It> It lowerBoundNoCase(It first, It last, std::string_view text) {
    return std::lower_bound(first, last, text, [](const auto& entry, std::string_view t) {
        return compareTextNoCase(entry, t) < 0;
    });
}

} // namespace katalox
