#pragma once

#include "core/ShelfList.h"
#include "core/WorkRecord.h"

#include <optional>
#include <string>
#include <string_view>

namespace katalox {

// The highest running number a shelf can issue (16-bit signed).
constexpr int kMaxRunningNumber = 32767;

// Gives the record the next call number of the named shelf ("RO-13") and
// advances the shelf's LetzteNummer. Returns the new call number, or nothing
// when the shelf's numbers are used up or the shelf is unknown; then neither
// the record nor the shelf is changed.
std::optional<std::string> assignSignatur(WorkRecord& record, std::string_view shelfName,
                                          ShelfList& shelves);

// The shelf code of a call number: its first two characters.
std::string shelfCodeOf(std::string_view signatur);

} // namespace katalox
