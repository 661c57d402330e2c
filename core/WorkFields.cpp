#include "core/WorkFields.h"

namespace katalox {

WorkFields WorkFields::fromRecord(const WorkRecord& record) {
    WorkFields f;
    for (int k = 0; k < kWorkFieldCount; ++k)
        f.m_text[static_cast<std::size_t>(k)] = fieldText(record, static_cast<WorkField>(k));
    return f;
}

namespace {

constexpr std::array<std::size_t, kWorkFieldCount> kMostCharacters = {
    sizeof(WorkRecord::Autoren) - 1,     sizeof(WorkRecord::Titel) - 1,
    sizeof(WorkRecord::Jahr) - 1,        sizeof(WorkRecord::Ort) - 1,
    sizeof(WorkRecord::Verlag) - 1,      sizeof(WorkRecord::Herausgeber) - 1,
    sizeof(WorkRecord::Schlagworte) - 1, sizeof(WorkRecord::Bemerkung) - 1,
    sizeof(WorkRecord::Band) - 1,        sizeof(WorkRecord::Auflage) - 1,
    sizeof(WorkRecord::Jahrgang) - 1,    sizeof(WorkRecord::Heftnummer) - 1,
    sizeof(WorkRecord::Seiten) - 1,      sizeof(WorkRecord::Signatur) - 1,
};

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
