#pragma once

#include "core/WorkRecord.h"

#include <array>
#include <string_view>

namespace katalox {

// One field of a packed work string, exactly as unpackWork would store it (cut
// at a terminator and to the field width; empty when the piece is missing),
// found by counting the separators before it a block at a time, without
// splitting any other field: searches read one or two fields of every work.
std::string_view packedField(std::string_view packed, WorkField f);

// The fourteen field texts of one work as views, either into a work record or
// straight into a packed work string. Taken from a packed string they are
// exactly the texts that unpackWork would give the record (pieces cut at a
// terminator and to the field width, missing pieces empty, surplus ones
// ignored), without filling a record: scans that only read use this.
class WorkFields {
public:
    static WorkFields fromRecord(const WorkRecord& record);
    static WorkFields fromPacked(std::string_view packed);

    std::string_view operator[](WorkField f) const { return m_text[static_cast<std::size_t>(f)]; }

private:
    std::array<std::string_view, kWorkFieldCount> m_text{};
};

} // namespace katalox
