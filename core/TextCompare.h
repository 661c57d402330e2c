#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace katalox {

// Byte-wise comparison in which only a-z are folded to A-Z; every other byte
// (umlauts included) compares by its unsigned value. Returns the difference of
// the first unequal pair, 0 when both texts end together.
int compareTextNoCase(std::string_view a, std::string_view b);

// The indices of the texts in ascending compareTextNoCase order, texts that
// compare equal in their given order: where inserting them one by one behind
// their equals would put them. Texts hold no zero byte.
std::vector<std::size_t> orderNoCase(const std::vector<std::string_view>& texts);

// The first of the texts in [first, last), ascending under compareTextNoCase,
// that is not below `text`.
template <typename It> It lowerBoundNoCase(It first, It last, std::string_view text) {
    return std::lower_bound(first, last, text, [](const auto& entry, std::string_view t) {
        return compareTextNoCase(entry, t) < 0;
    });
}

} // namespace katalox
