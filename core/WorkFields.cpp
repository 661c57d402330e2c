/*
 * Gives WorkFields views either from a record's fields or by walking a packed string piece after
 * piece, and finds a single packed piece directly. Each piece is cut to its field's
 * kMostCharacters entry.
 */
#include "core/WorkFields.h"

#include "core/SeparatorScan.h"

#include <algorithm>

namespace katalox {

WorkFields WorkFields::fromRecord(const WorkRecord& record) {
    WorkFields f;
    for (int k = 0; k < kWorkFieldCount; ++k)
        f.m_text[static_cast<std::size_t>(k)] = fieldText(record, static_cast<WorkField>(k));
    return f;
}

namespace {

constexpr std::array<std::size_t, kWorkFieldCount> kMostCharacters = [] {
    std::array<std::size_t, kWorkFieldCount> most{};
    for (std::size_t k = 0; k < most.size(); ++k)
        most[k] = mostCharacters(static_cast<WorkField>(k));
    return most;
}();

} // namespace

std::string_view packedField(std::string_view packed, WorkField f) {
    const auto k = static_cast<std::size_t>(f);
    const std::size_t start = pieceStart(packed.data(), packed.size(), k);
    // A start past the size means the piece is missing.
    if (start > packed.size())
        return {};
    // A terminator inside the piece ends its text, as it would in the record.
    const std::size_t end = textEnd(packed.data(), packed.size(), start);
    return packed.substr(start, std::min(end - start, kMostCharacters[k]));
}

WorkFields WorkFields::fromPacked(std::string_view packed) {
    WorkFields f;
    const char* const data = packed.data();
    std::size_t start = 0;
    // Stops once start passes the size; the fields left over keep their empty views.
    for (std::size_t k = 0; k < f.m_text.size() && start <= packed.size(); ++k) {
        const std::size_t end = textEnd(data, packed.size(), start);
        f.m_text[k] = packed.substr(start, std::min(end - start, kMostCharacters[k]));
        // The next piece begins after the separator, past a terminator if any.
        if (end < packed.size() && data[end] == 0) {
            const std::size_t next = pieceStart(data + end, packed.size() - end, 1);
            // A missing next piece gives a start past the size, which ends the loop.
            start = next > packed.size() ? next : end + next;
        } else {
            // When end is the size, start becomes size + 1 and the loop ends: A, separator, B
            // gives the fields A and B.
            start = end + 1;
        }
    }
    return f;
}

} // namespace katalox
