#include "core/WorkFields.h"

#include <cstring>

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
    const char* p = packed.data();
    const char* const end = p + packed.size();
    // The piece starts after the k-th separator.
    for (std::size_t hop = 0; hop < k; ++hop) {
        const void* separator = std::memchr(p, kFieldSeparator, static_cast<std::size_t>(end - p));
        if (!separator)
            return {};
        p = static_cast<const char*>(separator) + 1;
    }
    const void* separator = std::memchr(p, kFieldSeparator, static_cast<std::size_t>(end - p));
    std::size_t length = static_cast<std::size_t>(
        (separator ? static_cast<const char*>(separator) : end) - p);
    // A terminator inside the piece ends its text, as it would in the record.
    if (const void* zero = std::memchr(p, 0, length))
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
    return {p, length < kMostCharacters[k] ? length : kMostCharacters[k]};
}

WorkFields WorkFields::fromPacked(std::string_view packed) {
    WorkFields f;
    for (int k = 0; k < kWorkFieldCount; ++k)
        f.m_text[static_cast<std::size_t>(k)] = packedField(packed, static_cast<WorkField>(k));
    return f;
}

} // namespace katalox
