#pragma once

#include "core/WorkRecord.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace katalox {

#if !defined(__SSE2__)
// Bytes 0 or 8 in a word of eight: a bit set in the lowest such byte is exact.
inline std::uint64_t zeroOrSeparator(std::uint64_t v) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint64_t s = v ^ (ones * static_cast<unsigned char>(kFieldSeparator));
    return ((v - ones) & ~v & highs) | ((s - ones) & ~s & highs);
}
#endif

// Hands the position of every byte 0 or 8 of the text to `hit`, in order,
// until it returns false; true when it never did. Sixteen or eight bytes at a
// time: loading looks at every byte of a file and searches at most of a
// work's.
template <typename Hit> bool forEachZeroOrSeparator(const char* data, std::size_t size, Hit&& hit) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // x & 0xF7 is zero for the bytes 0 and 8 only.
    const __m128i bits = _mm_set1_epi8(static_cast<char>(0xF7));
    const __m128i zero = _mm_setzero_si128();
    const auto hits = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, bits), zero))));
    };
    for (; i + 64 <= size; i += 64) {
        std::uint64_t mask = hits(i) | hits(i + 16) << 16 | hits(i + 32) << 32 | hits(i + 48) << 48;
        for (; mask != 0; mask &= mask - 1)
            if (!hit(i + static_cast<std::size_t>(__builtin_ctzll(mask))))
                return false;
    }
    for (; i + 16 <= size; i += 16)
        for (std::uint64_t mask = hits(i); mask != 0; mask &= mask - 1)
            if (!hit(i + static_cast<std::size_t>(__builtin_ctzll(mask))))
                return false;
#else
    for (; i + 8 <= size; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, data + i, 8);
        // Bits above the lowest hit may be false: each one is looked at.
        for (std::uint64_t mask = zeroOrSeparator(v); mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(mask)) / 8;
            if ((data[at] == 0 || data[at] == kFieldSeparator) && !hit(at))
                return false;
        }
    }
#endif
    for (; i < size; ++i)
        if ((data[i] == 0 || data[i] == kFieldSeparator) && !hit(i))
            return false;
    return true;
}

#if defined(__SSE2__)
// The bits of the sixteen bytes at `at` that equal `byte` (under `keep`),
// lowest bit first.
inline unsigned blockMask(const char* at, __m128i byte, __m128i keep) {
    const __m128i v = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), keep);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, byte)));
}

// The same for the bytes from `from` to `size` that a whole block no longer
// covers (fewer than sixteen), read as the last sixteen bytes of the text.
inline unsigned tailMask(const char* data, std::size_t size, std::size_t from, __m128i byte,
                         __m128i keep) {
    return blockMask(data + size - 16, byte, keep) >> (from - (size - 16));
}

inline unsigned bitCount(unsigned mask) {
#if defined(__POPCNT__)
    return static_cast<unsigned>(std::popcount(mask));
#else
    // Without the instruction the compiler calls a library function.
    mask = mask - ((mask >> 1) & 0x55555555u);
    mask = (mask & 0x33333333u) + ((mask >> 2) & 0x33333333u);
    return (((mask + (mask >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
#endif
}
#endif

// Where piece k of a packed text begins: just after its k-th field
// separator (0 for k = 0); npos when it has fewer separators. Searches look at
// a field or two of every work, so this counts whole blocks of separators at
// a time instead of visiting each one.
inline std::size_t pieceStart(const char* data, std::size_t size, std::size_t k) {
    if (k == 0)
        return 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    if (size >= 16) {
        const __m128i separator = _mm_set1_epi8(kFieldSeparator);
        const __m128i all = _mm_set1_epi8(static_cast<char>(0xFF));
        for (;; i += 16) {
            const bool whole = i + 16 <= size;
            if (!whole && i >= size)
                break;
            unsigned mask = whole ? blockMask(data + i, separator, all)
                                  : tailMask(data, size, i, separator, all);
            const std::size_t inBlock = bitCount(mask);
            if (inBlock >= k) {
                for (; k > 1; --k)
                    mask &= mask - 1;
                return i + static_cast<std::size_t>(std::countr_zero(mask)) + 1;
            }
            k -= inBlock;
        }
        return static_cast<std::size_t>(-1);
    }
#endif
    for (; i < size; ++i)
        if (data[i] == kFieldSeparator && --k == 0)
            return i + 1;
    return static_cast<std::size_t>(-1);
}

// The first byte 0 or field separator at or after `from`, or `size`: where
// the text of the piece starting at `from` ends.
inline std::size_t textEnd(const char* data, std::size_t size, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    if (size >= 16) {
        // x & 0xF7 is zero for the bytes 0 and 8 only.
        const __m128i zero = _mm_setzero_si128();
        const __m128i bits = _mm_set1_epi8(static_cast<char>(0xF7));
        for (; i < size; i += 16) {
            const unsigned mask = i + 16 <= size ? blockMask(data + i, zero, bits)
                                                 : tailMask(data, size, i, zero, bits);
            if (mask != 0)
                return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        return size;
    }
#endif
    for (; i < size; ++i)
        if (data[i] == 0 || data[i] == kFieldSeparator)
            return i;
    return size;
}

} // namespace katalox
