#pragma once

#include <string_view>

namespace katalox {

// Byte-wise comparison in which only a-z are folded to A-Z; every other byte
// (umlauts included) compares by its unsigned value. Returns the difference of
// the first unequal pair, 0 when both texts end together.
int compareTextNoCase(std::string_view a, std::string_view b);

} // namespace katalox
