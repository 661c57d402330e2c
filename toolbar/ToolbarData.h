#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace katalox {

// One entry of a "ToolBarData" resource: a button's picture and command, or a
// gap (bitmap 0) whose size is the second word.
struct ToolbarEntry {
    std::uint16_t bitmap = 0;
    std::uint16_t commandOrSize = 0;
};

// Reads the 16-bit little-endian words of a "ToolBarData" resource: the
// number of entries, then two words per entry; bytes after the last entry are
// ignored. Nothing when the data are shorter than the count says.
std::optional<std::vector<ToolbarEntry>> readToolbarData(const QByteArray& data);

} // namespace katalox
