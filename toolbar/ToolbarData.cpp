/*
 * Turns the little-endian word list of a ToolBarData resource into entries, checking the length
 * against the count before any word is read.
 */
#include "toolbar/ToolbarData.h"

namespace katalox {

namespace {

std::uint16_t wordAt(const QByteArray& data, qsizetype offset) {
    const auto low = static_cast<std::uint8_t>(data[offset]);
    const auto high = static_cast<std::uint8_t>(data[offset + 1]);
    return static_cast<std::uint16_t>(low | (high << 8));
}

} // namespace

std::optional<std::vector<ToolbarEntry>> readToolbarData(const QByteArray& data) {
    if (data.size() < 2)
        return std::nullopt;
    const std::uint16_t count = wordAt(data, 0);
    // Each entry takes four bytes after the two-byte count, so a count of 3 needs at least 14
    // bytes; fewer give nothing back.
    if (data.size() < 2 + 4 * static_cast<qsizetype>(count))
        return std::nullopt;
    std::vector<ToolbarEntry> entries;
    entries.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        entries.push_back({wordAt(data, 2 + 4 * k), wordAt(data, 4 + 4 * k)});
    return entries;
}

} // namespace katalox
