#include "core/TextCompare.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace katalox {

namespace {
inline int fold(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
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
    std::vector<std::size_t> order;
    order.reserve(texts.size());
    forEachInOrderNoCase(
        texts.size(), [&texts](std::size_t i) { return texts[i]; },
        [&order](std::size_t i) { order.push_back(i); });
    return order;
}

} // namespace katalox
