#pragma once

#include "core/CaseFold.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace katalox {

// Byte-wise comparison of the texts folded by foldedByte, bytes by their unsigned
// value. Returns the difference of the first unequal pair, 0 when both texts
// end together.
int compareTextNoCase(std::string_view a, std::string_view b);

// Eight bytes folded as compareTextNoCase folds them, read as a big-endian
// number, so that numbers order as the texts do. (Compilers turn the loop into
// a few vector instructions.)
inline std::uint64_t foldedBigEndian(const char* bytes) {
    char folded[8];
    std::memcpy(folded, bytes, 8);
    for (char& c : folded)
        c = foldCase(c);
    std::uint64_t w;
    std::memcpy(&w, folded, 8);
    if constexpr (std::endian::native == std::endian::little)
        w = __builtin_bswap64(w);
    return w;
}

namespace detail {

// Eight folded bytes of a text from `at` on, zero past its end.
inline std::uint64_t chunkAt(std::string_view text, std::size_t at) {
    char bytes[8] = {};
    if (at < text.size())
        std::memcpy(bytes, text.data() + at, std::min<std::size_t>(8, text.size() - at));
    return foldedBigEndian(bytes);
}

struct OrderItem {
    std::uint64_t key;
    std::uint32_t index;
};

// Sorts items[from, to) by key, keeping the order of equal keys (a radix sort
// of eight byte-wide passes, leaving out the passes in which every key has
// the same byte), using scratch[from, to).
void sortByKeyStable(std::vector<OrderItem>& items, std::vector<OrderItem>& scratch,
                     std::size_t from, std::size_t to);

} // namespace detail

// Hands the indices 0 to count-1 to `take` in the ascending compareTextNoCase
// order of the texts textAt(i), texts that compare equal in index order: where
// inserting them one by one behind their equals would put them. Texts hold no
// zero byte.
template <typename TextAt, typename Take>
void forEachInOrderNoCase(std::size_t count, const TextAt& textAt, const Take& take) {
    // compareTextNoCase orders texts as a plain unsigned byte comparison of
    // their a-z folded copies does, which is how eight folded bytes read as a
    // big-endian number order. So: a stable sort by the first eight bytes, then
    // each run of equal numbers by the next eight bytes of its texts, and so
    // on while a text of the run goes on. Radix sorts take no comparisons,
    // whose mispredicted branches were most of the time of sorting thousands
    // of result lines; small runs are left to a comparison sort.
    // Texts that come in order already (a catalogue's dump read back) are
    // handed over as they come, without the room for sorting them; others
    // mostly show it at their first pairs.
    std::size_t inOrder = 1;
    while (inOrder < count && compareTextNoCase(textAt(inOrder - 1), textAt(inOrder)) <= 0)
        ++inOrder;
    if (inOrder >= count) {
        for (std::size_t i = 0; i < count; ++i)
            take(i);
        return;
    }
    using detail::OrderItem;
    std::vector<OrderItem> items(count);
    for (std::size_t i = 0; i < count; ++i)
        items[i] = {detail::chunkAt(textAt(i), 0), static_cast<std::uint32_t>(i)};
    std::vector<OrderItem> scratch(count);
    constexpr std::size_t kSmallRun = 32;
    // Each run: where it lies and how many leading bytes its texts share.
    struct Run {
        std::size_t from, to, depth;
    };
    std::vector<Run> runs{{0, count, 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        if (run.to - run.from <= kSmallRun) {
            std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(run.from),
                             items.begin() + static_cast<std::ptrdiff_t>(run.to),
                             [&](const OrderItem& a, const OrderItem& b) {
                                 const std::string_view ta = textAt(a.index), tb = textAt(b.index);
                                 return compareTextNoCase(
                                            ta.substr(std::min(run.depth, ta.size())),
                                            tb.substr(std::min(run.depth, tb.size()))) < 0;
                             });
            continue;
        }
        if (run.depth > 0)
            for (std::size_t i = run.from; i < run.to; ++i)
                items[i].key = detail::chunkAt(textAt(items[i].index), run.depth);
        detail::sortByKeyStable(items, scratch, run.from, run.to);
        // Runs of equal keys whose texts go on are ordered by their next bytes.
        for (std::size_t i = run.from; i < run.to;) {
            std::size_t j = i + 1;
            bool goesOn = textAt(items[i].index).size() > run.depth + 8;
            for (; j < run.to && items[j].key == items[i].key; ++j)
                goesOn = goesOn || textAt(items[j].index).size() > run.depth + 8;
            if (j - i > 1 && goesOn)
                runs.push_back({i, j, run.depth + 8});
            i = j;
        }
    }
    for (const OrderItem& item : items)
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
