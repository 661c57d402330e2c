#include "core/WorkShape.h"

#include "core/FieldWidths.h"
#include "core/WorkRecord.h"

#include <array>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KATALOX_X86_VECTORS 1
#include <immintrin.h>
#endif

namespace katalox {
namespace {

constexpr unsigned kSeparators = kWorkFieldCount - 1;

// Most bytes of each field, from the widths; past the last field every
// limit passes (the count of separators fails there).
constexpr std::array<long, 16> kMostBytes = [] {
    std::array<long, 16> most{};
    for (std::size_t k = 0; k < most.size(); ++k)
        most[k] = k < kWorkFieldWidths.size() ? static_cast<long>(kWorkFieldWidths[k]) - 1
                                              : std::numeric_limits<long>::max();
    return most;
}();

std::size_t soundPlain(std::string_view entry) {
    if (entry.empty() || entry.size() > kMaxPackedWorkLength)
        return 0;
    unsigned k = 0;
    std::size_t length = 0;
    for (const char c : entry) {
        if (c == 0)
            return 0;
        if (c != kFieldSeparator) {
            ++length;
            continue;
        }
        if (k == kSeparators || static_cast<long>(length) > kMostBytes[k])
            return 0;
        ++k;
        length = 0;
    }
    return k == kSeparators && static_cast<long>(length) <= kMostBytes[k] ? entry.size() - length
                                                                          : 0;
}

// The fields as their separators are found, in order: how many, and
// whether one was longer than its limit.
struct Fields {
    long last = -1; // the separator before the field being read
    unsigned count = 0;
    bool over = false;

    void add(std::size_t base, std::uint64_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            const long at = static_cast<long>(base) + __builtin_ctzll(mask);
            over |= at - last - 1 > kMostBytes[count & 15];
            last = at;
            ++count;
        }
    }
    // Where the last field begins, or 0 when the fields are not a work's.
    std::size_t signaturStart(std::size_t size) const {
        return !over && count == kSeparators &&
                       static_cast<long>(size) - last - 1 <= kMostBytes[kSeparators]
                   ? static_cast<std::size_t>(last + 1)
                   : 0;
    }
};

#if defined(KATALOX_X86_VECTORS)
std::size_t soundSse2(std::string_view entry) {
    const std::size_t size = entry.size();
    // The last block is read as the last 16 bytes of the work.
    if (size < 16 || size > kMaxPackedWorkLength)
        return soundPlain(entry);
    const char* data = entry.data();
    const __m128i separator = _mm_set1_epi8(kFieldSeparator);
    __m128i least = _mm_set1_epi8(static_cast<char>(0xFF));
    const auto block = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        least = _mm_min_epu8(least, v);
        return static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, separator))));
    };
    Fields f;
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64)
        f.add(i, block(i) | block(i + 16) << 16 | block(i + 32) << 32 | block(i + 48) << 48);
    for (; i + 16 <= size; i += 16)
        f.add(i, block(i));
    if (i < size)
        f.add(i, block(size - 16) >> (i - (size - 16)));
    const bool zero = _mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())) != 0;
    return zero ? 0 : f.signaturStart(size);
}

__attribute__((target("avx512f,avx512bw,bmi2"))) std::size_t soundAvx512(std::string_view entry) {
    const std::size_t size = entry.size();
    if (size == 0 || size > kMaxPackedWorkLength)
        return 0;
    const char* data = entry.data();
    const __m512i separator = _mm512_set1_epi8(kFieldSeparator);
    __m512i least = _mm512_set1_epi8(static_cast<char>(0xFF));
    Fields f;
    std::size_t i = 0;
    for (; i + 64 <= size; i += 64) {
        const __m512i v = _mm512_loadu_si512(data + i);
        least = _mm512_min_epu8(least, v);
        f.add(i, _mm512_cmpeq_epi8_mask(v, separator));
    }
    if (i < size) {
        // Masked: nothing after the work is read.
        const __mmask64 live = _bzhi_u64(~0ULL, static_cast<unsigned>(size - i));
        const __m512i v = _mm512_maskz_loadu_epi8(live, data + i);
        least = _mm512_mask_min_epu8(least, live, least, v);
        f.add(i, _mm512_mask_cmpeq_epi8_mask(live, v, separator));
    }
    const bool zero = _mm512_cmpeq_epi8_mask(least, _mm512_setzero_si512()) != 0;
    return zero ? 0 : f.signaturStart(size);
}

bool hasAvx512() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("bmi2");
}
#endif

using Check = std::size_t (*)(std::string_view);

Check fastest() {
#if defined(KATALOX_X86_VECTORS)
    return hasAvx512() ? soundAvx512 : soundSse2;
#else
    return soundPlain;
#endif
}

} // namespace

std::size_t soundWorkSignaturStart(std::string_view entry) {
    // Chosen once: the processor does not change.
    static const Check check = fastest();
    return check(entry);
}

std::vector<WorkShapeCheck> workShapeChecks() {
    std::vector<WorkShapeCheck> checks{{"plain", soundPlain}};
#if defined(KATALOX_X86_VECTORS)
    checks.push_back({"SSE2", soundSse2});
    if (hasAvx512())
        checks.push_back({"AVX-512", soundAvx512});
#endif
    return checks;
}

} // namespace katalox
