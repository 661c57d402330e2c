#include "core/WorkFields.h"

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

WorkFields WorkFields::fromPacked(std::string_view packed) {
    WorkFields f;
    const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
    const auto* const end = p + packed.size();
    for (std::size_t k = 0; k < kWorkFieldCount; ++k) {
        const auto* const start = p;
        const unsigned char* stop = nullptr; // first terminator inside the piece
        while (p != end) {
            // Text bytes are above the separator; look closer only at the rest.
            if (*p > static_cast<unsigned char>(kFieldSeparator)) {
                ++p;
                continue;
            }
            if (*p == static_cast<unsigned char>(kFieldSeparator))
                break;
            if (*p == 0 && !stop)
                stop = p;
            ++p;
        }
        const auto length = static_cast<std::size_t>((stop ? stop : p) - start);
        f.m_text[k] = {reinterpret_cast<const char*>(start),
                       length < kMostCharacters[k] ? length : kMostCharacters[k]};
        if (p == end)
            break;
        ++p; // over the separator
    }
    return f;
}

} // namespace katalox
