#pragma once

#include "core/FieldWidths.h"
#include "core/SeparatorScan.h"

#include <array>
#include <cstddef>
#include <string_view>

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

// Where the last field (Signatur) of a sound packed work begins; 0 (which no
// work's last field can begin at) when the entry is not a work.
inline std::size_t soundWorkSignaturStart(std::string_view entry) {
    const EntryShape shape = workShape(entry);
    return shape.fault == ShapeFault::None ? shape.lastField : 0;
}
inline bool workShapeSound(std::string_view entry) {
    return soundWorkSignaturStart(entry) != 0;
}

} // namespace katalox
