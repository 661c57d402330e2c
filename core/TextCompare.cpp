#include "core/TextCompare.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace katalox {

namespace {
inline int fold(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
}
// Eight bytes folded as fold() does, read as a big-endian number so that
// numbers order as the texts do.
std::uint64_t foldedBigEndian(const char* bytes) {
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

} // namespace

int compareTextNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    // Neighbours in a sorted collection share long beginnings: skip equal
    // bytes eight at a time.
    while (i + 8 <= n) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
        i += 8;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const int ca = fold(static_cast<unsigned char>(a[i]));
        const int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    // The shorter text ends with its terminator, which is smaller than any byte.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -fold(static_cast<unsigned char>(b[n]))
                               : fold(static_cast<unsigned char>(a[n]));
}

std::vector<std::size_t> orderNoCase(const std::vector<std::string_view>& texts) {
    // compareTextNoCase orders texts as a plain unsigned byte comparison of
    // their a-z folded copies does. Sort by the first sixteen folded bytes as
    // two numbers and only on a tie by the rest; the index last keeps equal
    // texts in their given order.
    struct Item {
        std::uint64_t high;
        std::uint64_t low;
        std::size_t index;
    };
    std::vector<Item> items(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A short text's zero padding sorts it first.
        char head[16] = {};
        std::memcpy(head, texts[i].data(), texts[i].size() < 16 ? texts[i].size() : 16);
        items[i] = {foldedBigEndian(head), foldedBigEndian(head + 8), i};
    }
    const auto rest = [&texts](std::size_t i) {
        const std::string_view text = texts[i];
        return text.substr(text.size() < 16 ? text.size() : 16);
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
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].index;
    return order;
}

} // namespace katalox
