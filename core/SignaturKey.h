#pragma once

#include "core/CaseFold.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace katalox {

// What the call-number index needs of a call number, a-z folded as
// compareTextNoCase folds: a hash (call numbers it finds equal hash equally)
// and the shelf code, its first two bytes. Loading notes the key of every
// work while the bytes are in the cache, so the index is made without
// reading the works again.
struct SignaturKey {
    std::uint32_t hash = 0; // its high bits are the best mixed

    // The first two bytes folded, the second in the high byte; a missing
    // byte is 0, which no call number holds.
    std::uint16_t code = 0;
};

static_assert(std::endian::native == std::endian::little, "the keys read bytes little-endian");

namespace detail {

// A call number of n bytes (up to 16) is hashed as the sixteen bytes that end
// with it, those before it made zero, read as two little-endian numbers: so it
// can be read in place at the end of a work with two loads and two masks.
struct KeyMasks {
    std::uint64_t low;  // of the first eight of the sixteen bytes
    std::uint64_t high; // of the last eight
    // The first two bytes of the call number are read from the two bytes at
    // its start, or for a shorter one the two before its end, then shifted
    // and masked.
    unsigned codeShift;
    unsigned code;
};
inline constexpr auto kKeyMasks = [] {
    std::array<KeyMasks, 17> masks{};
    for (std::size_t n = 0; n <= 16; ++n) {
        const std::size_t inHigh = n < 8 ? n : 8, inLow = n - inHigh;
        masks[n].high = inHigh == 0 ? 0 : ~0ULL << (64 - 8 * inHigh);
        masks[n].low = inLow == 0 ? 0 : ~0ULL << (64 - 8 * inLow);
        masks[n].codeShift = n == 1 ? 8 : 0;
        masks[n].code = n == 0 ? 0 : n == 1 ? 0xFF : 0xFFFF;
    }
    return masks;
}();

inline SignaturKey signaturKeyOf(std::uint64_t low, std::uint64_t high, unsigned firstTwo,
                                 std::size_t length) {
    // The hash folds by clearing 0x20 in every byte: call numbers equal but
    // for the case of a-z hash equally; the few others it joins (such as '1'
    // and 0x11) are told apart by comparing the texts.
    constexpr std::uint64_t kFold = ~0x2020202020202020ULL;
    // Multiplied, every bit of the two reaches the high half of the product:
    // the hash is that half, and tables take their slots from its high bits.
    const std::uint64_t h =
        (((low & kFold) ^ length) * 0x9E3779B97F4A7C15ULL) + (high & kFold) * 0xC4CEB9FE1A85EC53ULL;
    const unsigned code = foldedByte(static_cast<char>(firstTwo & 0xFFu)) |
                          unsigned{foldedByte(static_cast<char>(firstTwo >> 8u))} << 8u;
    return {static_cast<std::uint32_t>(h >> 32), static_cast<std::uint16_t>(code)};
}

inline std::uint64_t load64(const char* at) {
    std::uint64_t v;
    std::memcpy(&v, at, 8);
    return v;
}

} // namespace detail

// The key of a call number. Those longer than sixteen bytes are keyed by
// their last sixteen and their length.
inline SignaturKey signaturKey(std::string_view signatur) {
    const std::size_t n = signatur.size() < 16 ? signatur.size() : 16;
    char held[16] = {};
    unsigned firstTwo = 0;
    if (n > 0) {
        std::memcpy(held + 16 - n, signatur.data() + signatur.size() - n, n);
        firstTwo =
            static_cast<unsigned char>(signatur[0]) |
            (n > 1 ? static_cast<unsigned>(static_cast<unsigned char>(signatur[1])) << 8 : 0);
    }
    return detail::signaturKeyOf(detail::load64(held), detail::load64(held + 8), firstTwo,
                                 signatur.size());
}

// The same for the `length` (at most 16) bytes before `end`, where the 16
// bytes before `end` may be read: the last field of a work in a file's bytes.
inline SignaturKey signaturKeyBefore(const char* end, std::size_t length) {
    const detail::KeyMasks& m = detail::kKeyMasks[length];
    std::uint16_t two;
    std::memcpy(&two, end - (length < 2 ? 2 : length), 2);
    return detail::signaturKeyOf(detail::load64(end - 16) & m.low, detail::load64(end - 8) & m.high,
                                 (two >> m.codeShift) & m.code, length);
}

// The keys of the works of a collection, by position.
struct SignaturKeys {
    std::vector<std::uint32_t> hashes;
    std::vector<std::uint16_t> codes;

    std::size_t size() const { return hashes.size(); }
    void push_back(SignaturKey key) {
        hashes.push_back(key.hash);
        codes.push_back(key.code);
    }
    void reserve(std::size_t n) {
        hashes.reserve(n);
        codes.reserve(n);
    }
    void clear() {
        hashes.clear();
        codes.clear();
    }
};

} // namespace katalox
