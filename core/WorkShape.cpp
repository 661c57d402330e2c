#include "core/WorkShape.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KATALOX_AVX512_WORK_CHECK 1
#include <immintrin.h>
#endif

namespace katalox {

bool workCheckRuns(WorkCheck check) {
    if (check == WorkCheck::Sse2)
        return true;
#if defined(KATALOX_AVX512_WORK_CHECK)
    // The library also asks whether the system saves the registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt");
#else
    return false;
#endif
}

WorkCheck fastestWorkCheck() {
    static const WorkCheck fastest =
        workCheckRuns(WorkCheck::Avx512Vbmi2) ? WorkCheck::Avx512Vbmi2 : WorkCheck::Sse2;
    return fastest;
}

#if defined(KATALOX_AVX512_WORK_CHECK)
namespace detail {
namespace {

constexpr std::size_t kWorkSeparators = kWorkFieldCount - 1;

// The width of field k in lane k, 0 in the lanes after the last field.
alignas(64) constexpr auto kWidthLanes = [] {
    std::array<std::uint16_t, 32> lanes{};
    for (std::size_t k = 0; k < kWorkFieldCount; ++k)
        lanes[k] = static_cast<std::uint16_t>(kWorkFieldWidths[k]);
    return lanes;
}();

#define KATALOX_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi2,popcnt")))

// k in byte lane k: the place of that byte in a block of 64.
KATALOX_AVX512_TARGET inline __m512i byteLanes() {
    return _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46,
                           45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28,
                           27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10,
                           9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}

// 64 bytes folded as compareTextNoCase folds them: a-z as A-Z.
KATALOX_AVX512_TARGET inline __m512i folded(const char* at) {
    const __m512i v = _mm512_loadu_si512(at);
    const __mmask64 lower =
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(v, _mm512_set1_epi8('a')), _mm512_set1_epi8(26));
    return _mm512_mask_sub_epi8(v, lower, v, _mm512_set1_epi8(0x20));
}

// Whether the 64 bytes at `at` come after those at `before` as
// compareTextNoCase orders texts that differ within them: their first
// folded byte that differs is the greater.
KATALOX_AVX512_TARGET inline bool firstBytesAfter(const char* before, const char* at) {
    const __m512i a = folded(before), b = folded(at);
    const std::uint64_t differ = _mm512_cmpneq_epi8_mask(a, b);
    const std::uint64_t greater = _mm512_cmpgt_epu8_mask(b, a);
    return (differ & (0 - differ) & greater) != 0;
}

// Each block of 64 bytes costs one byte compress (where in the block its
// separators are) and one byte expand (appended to those found before);
// which block a separator lies in is added afterwards, 64 for every block
// ended before it. Positions gathered as 16-bit lanes straight away took two
// compresses and two expands per block. Always inlined: each of the two
// functions below is its own copy.
KATALOX_AVX512_TARGET __attribute__((always_inline)) inline std::size_t
signaturStart(const char* data, std::size_t size) {
    const __m512i separator = _mm512_set1_epi8(kFieldSeparator);
    // The least byte seen: a zero byte anywhere leaves 0 in a lane.
    __m512i least = _mm512_set1_epi8(static_cast<char>(0xFF));
    // Byte lane k: where in its block separator k lies.
    __m512i inBlock = _mm512_setzero_si512();
    // 16-bit lane k: where the block separator k lies in begins.
    __m512i blockStart = _mm512_setzero_si512();
    std::size_t count = 0;
    // Notes the separators of a block (a bit per byte); false when a work
    // has fewer separators than that.
    const auto note = [&](std::uint64_t separators) KATALOX_AVX512_TARGET {
        inBlock = _mm512_mask_expand_epi8(inBlock, ~__mmask64{0} << count,
                                          _mm512_maskz_compress_epi8(separators, byteLanes()));
        count += static_cast<std::size_t>(__builtin_popcountll(separators));
        // The separators to come lie a block further on. (Added before the
        // count is checked: the other way round the compiler made the loop
        // a third slower. Past 31 the count fails anyway.)
        blockStart = _mm512_mask_add_epi16(blockStart, ~__mmask32{0} << (count < 31 ? count : 31),
                                           blockStart, _mm512_set1_epi16(64));
        return count <= kWorkSeparators;
    };
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m512i v = _mm512_loadu_si512(data + i);
        least = _mm512_min_epu8(least, v);
        if (!note(_mm512_cmpeq_epi8_mask(v, separator)))
            return 0;
    }
    if (i < size) {
        // The rest is read as the last 64 bytes, those before it dropped.
        const std::size_t from = size - 64;
        const __m512i v = _mm512_loadu_si512(data + from);
        least = _mm512_min_epu8(least, v);
        if (!note(_mm512_cmpeq_epi8_mask(v, separator) >> (i - from)))
            return 0;
    }
    if (count != kWorkSeparators || _mm512_cmpeq_epi8_mask(least, _mm512_setzero_si512()) != 0)
        return 0;
    // Lane k holds where field k ends (its separator); lane 13 the end of
    // the work.
    __m512i ends = _mm512_add_epi16(
        _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, inBlock, 0)), blockStart);
    ends = _mm512_mask_set1_epi16(ends, __mmask32{1} << kWorkSeparators, static_cast<short>(size));
    // Lane k of `starts` is where field k - 1 ends, -1 for field 0: field k
    // is ends - starts - 1 bytes long, within its width with its terminator.
    const __m512i laneBefore =
        _mm512_set_epi16(30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
                         11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0);
    const __m512i starts =
        _mm512_mask_permutexvar_epi16(_mm512_set1_epi16(-1), ~__mmask32{1}, laneBefore, ends);
    const __m512i widths = _mm512_load_si512(kWidthLanes.data());
    constexpr __mmask32 kFields = (__mmask32{1} << kWorkFieldCount) - 1;
    if (_mm512_mask_cmpgt_epu16_mask(kFields, _mm512_sub_epi16(ends, starts), widths) != 0)
        return 0;
    // Lane 12, the last separator: lane 4 of the second 128 bits.
    static_assert(kWorkSeparators - 1 == 8 + 4);
    const __m128i lanes8To15 = _mm512_maskz_extracti32x4_epi32(0xF, ends, 1);
    return static_cast<std::size_t>(_mm_extract_epi16(lanes8To15, 4)) + 1;
}

} // namespace

KATALOX_AVX512_TARGET std::size_t vectorWorkSignaturStart(const char* data, std::size_t size) {
    return signaturStart(data, size);
}

KATALOX_AVX512_TARGET WorkAfter vectorCheckWorkAfter(const char* before, const char* data,
                                                     std::size_t size) {
    return {signaturStart(data, size), firstBytesAfter(before, data)};
}

} // namespace detail
#else
// Never called (workCheckRuns says no), but the header's calls must link.
namespace detail {
std::size_t vectorWorkSignaturStart(const char* data, std::size_t size) {
    const EntryShape shape = workShape(std::string_view(data, size));
    return shape.fault == ShapeFault::None ? shape.lastField : 0;
}

WorkAfter vectorCheckWorkAfter(const char*, const char* data, std::size_t size) {
    return {vectorWorkSignaturStart(data, size), false};
}
} // namespace detail
#endif

} // namespace katalox
