#pragma once

#include "core/FieldWidths.h"
#include "core/SeparatorScan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace katalox {

// What is wrong with a packed entry, the first fault in reading order.
enum class ShapeFault { None, Empty, TooLong, ZeroByte, FieldTooLong, FieldCount };

struct EntryShape {
    ShapeFault fault = ShapeFault::None;
    // FieldTooLong: the field that is too long; FieldCount: how many fields
    // there are.
    int field = 0;
    // None: where the last field begins.
    std::size_t lastField = 0;
};

// The shape of a packed entry whose fields have the given widths (each with
// its terminator, as the width tables give them): 1 to `longest` bytes, no
// zero byte, one field per width, each within its width. Opening a library
// asks this of every entry in its files, so the bytes are looked at sixteen
// at a time and each separator costs a few instructions.
template <std::size_t N>
EntryShape entryShape(std::string_view entry, const std::array<std::size_t, N>& widths,
                      std::size_t longest) {
    EntryShape shape;
    if (entry.empty()) {
        shape.fault = ShapeFault::Empty;
        return shape;
    }
    if (entry.size() > longest) {
        shape.fault = ShapeFault::TooLong;
        return shape;
    }
    const char* data = entry.data();
    const std::size_t size = entry.size();
    std::size_t k = 0; // the field being read
    std::size_t start = 0;
    // A field ends at each separator and at the end of the entry.
    forEachZeroOrSeparator(data, size, [&](std::size_t i) {
        if (data[i] == 0)
            shape.fault = ShapeFault::ZeroByte;
        else if (k < N && i - start > widths[k] - 1)
            shape.fault = ShapeFault::FieldTooLong;
        if (shape.fault != ShapeFault::None)
            return false;
        ++k;
        start = i + 1;
        return true;
    });
    if (shape.fault == ShapeFault::None && k < N && size - start > widths[k] - 1)
        shape.fault = ShapeFault::FieldTooLong;
    if (shape.fault == ShapeFault::FieldTooLong) {
        shape.field = static_cast<int>(k);
    } else if (shape.fault == ShapeFault::None && k + 1 != N) {
        shape.fault = ShapeFault::FieldCount;
        shape.field = static_cast<int>(k + 1);
    }
    shape.lastField = start;
    return shape;
}

inline EntryShape workShape(std::string_view entry) {
    return entryShape(entry, kWorkFieldWidths, kMaxPackedWorkLength);
}

#if defined(__SSE2__)
namespace detail {

// soundWorkSignaturStart for a text of 64 bytes or more. Opening a library
// asks it of every work, so it takes the bytes 64 at a time, notes where the
// separators are and then checks each field's width against where it ends.
// Whatever is not a sound work gives 0 here as there.
inline std::size_t wideWorkSignaturStart(const char* data, std::size_t size) {
    constexpr std::size_t kSeparators = kWorkFieldCount - 1;
    const __m128i separator = _mm_set1_epi8(kFieldSeparator);
    // The least byte seen: a zero byte anywhere leaves 0 in a lane.
    __m128i least = _mm_set1_epi8(static_cast<char>(0xFF));
    const auto block = [&](const char* at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        least = _mm_min_epu8(least, v);
        return std::uint64_t{
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, separator)))};
    };
    const auto separators = [&](const char* at) {
        return block(at) | block(at + 16) << 16 | block(at + 32) << 32 | block(at + 48) << 48;
    };
    // ends[k + 1] is where field k ends (its separator, or the end of the
    // work for the last), ends[0] is -1: field k is ends[k + 1] - ends[k] - 1
    // bytes long.
    std::uint32_t ends[1 + kWorkFieldCount];
    ends[0] = ~std::uint32_t{0};
    std::size_t n = 1;
    // One step per separator: fewer instructions than steps without a branch
    // (each a few more, and some for no separator), which cost more here.
    const auto note = [&](std::uint64_t mask, std::size_t base) {
        for (; mask != 0; mask &= mask - 1) {
            if (n > kSeparators)
                return false; // more separators than a work has
            ends[n++] =
                static_cast<std::uint32_t>(base + static_cast<std::size_t>(__builtin_ctzll(mask)));
        }
        return true;
    };
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64)
        if (!note(separators(data + i), i))
            return 0;
    if (i < size) {
        // The rest is read as the last 64 bytes, those before it dropped.
        const std::size_t from = size - 64;
        if (!note(separators(data + from) >> (i - from), i))
            return 0;
    }
    if (n != 1 + kSeparators || _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0)
        return 0;
    ends[1 + kSeparators] = static_cast<std::uint32_t>(size);
    // Read back one by one: a wide load of positions just stored one by one
    // waits until they have all reached the cache.
    for (std::size_t k = 0; k < kWorkFieldCount; ++k)
        if (ends[k + 1] - ends[k] > kWorkFieldWidths[k])
            return 0;
    return ends[kSeparators] + std::size_t{1};
}

} // namespace detail
#endif

// The ways the quick work check can look at a work of 64 bytes or more:
// sixteen bytes at a time with a step per separator (any processor; without
// SSE2 the plain check), or 64 at a time with the separators' positions
// gathered in one vector register, no step per separator (processors with
// AVX-512 VBMI2).
enum class WorkCheck { Sse2, Avx512Vbmi2 };

// Whether this processor (and system) runs the check that way.
bool workCheckRuns(WorkCheck check);
// The fastest way that runs here, asked of the processor once.
WorkCheck fastestWorkCheck();

namespace detail {
// wideWorkSignaturStart with AVX-512 VBMI2; only where workCheckRuns says so.
std::size_t vectorWorkSignaturStart(const char* data, std::size_t size);
} // namespace detail

// Where the last field (Signatur) of a sound packed work begins; 0 (which no
// work's last field can begin at) when the entry is not a work. Every way
// gives the same answer.
inline std::size_t soundWorkSignaturStart(std::string_view entry, WorkCheck check) {
#if defined(__SSE2__)
    if (entry.size() >= 64 && entry.size() <= kMaxPackedWorkLength)
        return check == WorkCheck::Avx512Vbmi2
                   ? detail::vectorWorkSignaturStart(entry.data(), entry.size())
                   : detail::wideWorkSignaturStart(entry.data(), entry.size());
#else
    static_cast<void>(check);
#endif
    const EntryShape shape = workShape(entry);
    return shape.fault == ShapeFault::None ? shape.lastField : 0;
}
inline std::size_t soundWorkSignaturStart(std::string_view entry) {
    return soundWorkSignaturStart(entry, fastestWorkCheck());
}

// What one look at a work that must come after `before` (compareTextNoCase
// below 0) finds: where its last field begins, as soundWorkSignaturStart
// says, and whether it is known to come after `before`. Not known is no
// answer: the texts are to be compared.
struct WorkAfter {
    std::size_t signaturStart = 0;
    bool knownAfter = false;
};

namespace detail {
// checkWorkAfter with AVX-512 VBMI2, for texts of 64 bytes or more: known
// after when the first 64 bytes, folded as compareTextNoCase folds them,
// differ and the work's come after.
WorkAfter vectorCheckWorkAfter(const char* before, const char* data, std::size_t size);
} // namespace detail

// In one pass where the way allows (the AVX-512 way): the order is then
// known for works that differ within their first 64 bytes, as neighbours in
// a catalogue mostly do.
inline WorkAfter checkWorkAfter(std::string_view before, std::string_view entry, WorkCheck check) {
#if defined(__SSE2__)
    if (check == WorkCheck::Avx512Vbmi2 && before.size() >= 64 && entry.size() >= 64 &&
        entry.size() <= kMaxPackedWorkLength)
        return detail::vectorCheckWorkAfter(before.data(), entry.data(), entry.size());
#endif
    return {soundWorkSignaturStart(entry, check), false};
}
inline bool workShapeSound(std::string_view entry) {
    return soundWorkSignaturStart(entry) != 0;
}

} // namespace katalox
