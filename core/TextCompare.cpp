#include "core/TextCompare.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace katalox {

int compareTextNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Works side by side in a catalogue mostly differ within their first 32
    // bytes: look at all of them at once, then straight to the first that
    // differs. (Eight-byte steps would end at a step hard to foresee.)
    if (n >= 32) {
        const auto equalBytes = [&](std::size_t at) {
            const auto load = [at](std::string_view t) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + at));
            };
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(a), load(b))));
        };
        const unsigned differ = ~(equalBytes(0) | equalBytes(16) << 16);
        if (differ == 0) {
            i = 32;
        } else {
            i = static_cast<std::size_t>(std::countr_zero(differ));
            const int ca = foldedByte(a[i]);
            const int cb = foldedByte(b[i]);
            if (ca != cb)
                return ca - cb;
            ++i; // they differ only in case there
        }
    }
#endif
    // Neighbours in a sorted collection share long beginnings: skip equal
    // bytes eight at a time, then straight to the first that differs.
    while (i + 8 <= n) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) {
            static_assert(std::endian::native == std::endian::little,
                          "the first byte is the lowest");
            i += static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
            break;
        }
        i += 8;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const int ca = foldedByte(a[i]);
        const int cb = foldedByte(b[i]);
        if (ca != cb)
            return ca - cb;
    }
    // The shorter text ends with its terminator, which is smaller than any byte.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -foldedByte(b[n]) : foldedByte(a[n]);
}

namespace detail {

void sortByKeyStable(std::vector<OrderItem>& items, std::vector<OrderItem>& scratch,
                     std::size_t from, std::size_t to) {
    std::size_t counts[8][256] = {};
    for (std::size_t i = from; i < to; ++i)
        for (unsigned b = 0; b < 8; ++b)
            ++counts[b][(items[i].key >> (8 * b)) & 0xFF];
    OrderItem* source = items.data();
    OrderItem* target = scratch.data();
    const std::size_t n = to - from;
    for (unsigned b = 0; b < 8; ++b) {
        std::size_t* const bucket = counts[b];
        if (bucket[(source[from].key >> (8 * b)) & 0xFF] == n)
            continue; // every key has this byte alike
        std::size_t at = from;
        for (unsigned v = 0; v < 256; ++v) {
            const std::size_t c = bucket[v];
            bucket[v] = at;
            at += c;
        }
        for (std::size_t i = from; i < to; ++i)
            target[bucket[(source[i].key >> (8 * b)) & 0xFF]++] = source[i];
        std::swap(source, target);
    }
    if (source != items.data())
        std::copy(source + from, source + to, items.data() + from);
}

} // namespace detail

std::vector<std::size_t> orderNoCase(const std::vector<std::string_view>& texts) {
    std::vector<std::size_t> order;
    order.reserve(texts.size());
    forEachInOrderNoCase(
        texts.size(), [&texts](std::size_t i) { return texts[i]; },
        [&order](std::size_t i) { order.push_back(i); });
    return order;
}

} // namespace katalox
