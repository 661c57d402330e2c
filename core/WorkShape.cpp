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

// The 32 positions a block of 64 bytes at `base` can hold a separator at, in
// its first or its second half, one per 16-bit lane.
KATALOX_AVX512_TARGET inline __m512i lanePositions(std::size_t base) {
    const __m512i lanes =
        _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                         12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    return _mm512_add_epi16(lanes, _mm512_set1_epi16(static_cast<short>(base)));
}

// Appends the positions of the separators in `half` (a bit per byte from
// `base` on) to the `count` positions in `ends`; false when a work has fewer
// separators than that.
KATALOX_AVX512_TARGET inline bool noteHalf(__m512i& ends, std::size_t& count, std::uint32_t half,
                                           std::size_t base) {
    const __m512i positions = _mm512_maskz_compress_epi16(half, lanePositions(base));
    // Lanes from `count` on take the positions, those before keep theirs.
    ends = _mm512_mask_expand_epi16(ends, ~__mmask32{0} << count, positions);
    count += static_cast<std::size_t>(__builtin_popcount(half));
    return count <= kWorkSeparators;
}

KATALOX_AVX512_TARGET inline bool noteBlock(__m512i& ends, std::size_t& count,
                                            std::uint64_t separators, std::size_t base) {
    return noteHalf(ends, count, static_cast<std::uint32_t>(separators), base) &&
           noteHalf(ends, count, static_cast<std::uint32_t>(separators >> 32), base + 32);
}

} // namespace

KATALOX_AVX512_TARGET std::size_t vectorWorkSignaturStart(const char* data, std::size_t size) {
    const __m512i separator = _mm512_set1_epi8(kFieldSeparator);
    // The least byte seen: a zero byte anywhere leaves 0 in a lane.
    __m512i least = _mm512_set1_epi8(static_cast<char>(0xFF));
    // Lane k holds where field k ends (its separator); lane 13 the end of
    // the work.
    __m512i ends = _mm512_setzero_si512();
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m512i v = _mm512_loadu_si512(data + i);
        least = _mm512_min_epu8(least, v);
        if (!noteBlock(ends, count, _mm512_cmpeq_epi8_mask(v, separator), i))
            return 0;
    }
    if (i < size) {
        // The rest is read as the last 64 bytes, those before it dropped.
        const std::size_t from = size - 64;
        const __m512i v = _mm512_loadu_si512(data + from);
        least = _mm512_min_epu8(least, v);
        if (!noteBlock(ends, count, _mm512_cmpeq_epi8_mask(v, separator) >> (i - from), i))
            return 0;
    }
    if (count != kWorkSeparators || _mm512_cmpeq_epi8_mask(least, _mm512_setzero_si512()) != 0)
        return 0;
    ends = _mm512_mask_mov_epi16(ends, __mmask32{1} << kWorkSeparators,
                                 _mm512_set1_epi16(static_cast<short>(size)));
    // Lane k of `starts` is where field k - 1 ends, -1 for field 0: field k
    // is ends - starts - 1 bytes long, within its width with its terminator.
    const __m512i starts = _mm512_mask_expand_epi16(_mm512_set1_epi16(-1), ~__mmask32{1}, ends);
    const __m512i widths = _mm512_load_si512(kWidthLanes.data());
    constexpr __mmask32 kFields = (__mmask32{1} << kWorkFieldCount) - 1;
    if ((_mm512_cmpgt_epu16_mask(_mm512_sub_epi16(ends, starts), widths) & kFields) != 0)
        return 0;
    // Lane 12, the last separator, moved to lane 0.
    const __m512i last = _mm512_maskz_compress_epi16(__mmask32{1} << (kWorkSeparators - 1), ends);
    return static_cast<std::size_t>(_mm512_cvtsi512_si32(last) & 0xFFFF) + 1;
}

} // namespace detail
#else
namespace detail {
std::size_t vectorWorkSignaturStart(const char* data, std::size_t size) {
    const EntryShape shape = workShape(std::string_view(data, size));
    return shape.fault == ShapeFault::None ? shape.lastField : 0;
}
} // namespace detail
#endif

} // namespace katalox
