#pragma once

#include <array>
#include <cstddef>

namespace katalox {

// The widths of the program's fixed-width texts, in bytes with the terminator.
// The records, the checks of the library files, the limits of the edits, the
// trimming and the search criteria all take their lengths from these tables.

enum class WorkField {
    Autoren,
    Titel,
    Jahr,
    Ort,
    Verlag,
    Herausgeber,
    Schlagworte,
    Bemerkung,
    Band,
    Auflage,
    Jahrgang,
    Heftnummer,
    Seiten,
    Signatur,
};
constexpr int kWorkFieldCount = 14;

inline constexpr std::array<std::size_t, kWorkFieldCount> kWorkFieldWidths = {
    61, 61, 6, 61, 61, 61, 61, 181, 6, 6, 6, 6, 6, 11};

constexpr std::size_t fieldWidth(WorkField f) {
    return kWorkFieldWidths[static_cast<std::size_t>(f)];
}
// Most characters the field holds; a work read from a file may fill it.
constexpr std::size_t mostCharacters(WorkField f) {
    return fieldWidth(f) - 1;
}
// Index of the field's last byte: the bound that trimField and
// hasLetterOrDigit take (60 for a 61-byte field).
constexpr int lastIndex(WorkField f) {
    return static_cast<int>(fieldWidth(f)) - 1;
}
// Characters an edit of the field takes (59, 4, 179): one less than the field
// holds, because the edits are declared with a text length of width - 1 that
// counts the terminator.
constexpr int editLimit(WorkField f) {
    return static_cast<int>(fieldWidth(f)) - 2;
}

// The longest packed work string: every field full, thirteen separators (593).
constexpr std::size_t kMaxPackedWorkLength = [] {
    std::size_t length = kWorkFieldCount - 1;
    for (const std::size_t width : kWorkFieldWidths)
        length += width - 1;
    return length;
}();

enum class ShelfField { Name, Kurzbezeichnung, LetzteNummer };
constexpr int kShelfFieldCount = 3;

inline constexpr std::array<std::size_t, kShelfFieldCount> kShelfFieldWidths = {31, 3, 8};

constexpr std::size_t fieldWidth(ShelfField f) {
    return kShelfFieldWidths[static_cast<std::size_t>(f)];
}
constexpr std::size_t mostCharacters(ShelfField f) {
    return fieldWidth(f) - 1;
}

// The longest packed shelf string: every field full, two separators (41).
constexpr std::size_t kMaxPackedShelfLength = [] {
    std::size_t length = kShelfFieldCount - 1;
    for (const std::size_t width : kShelfFieldWidths)
        length += width - 1;
    return length;
}();

// The nine criteria of a search. Each but the call number takes the width of
// the field it is tested against (the shelf name for Regal); the call-number
// buffer is one byte narrower than the record's.
enum class Criterion {
    Autor1,
    Autor2,
    Titelwort,
    Schlagwort1,
    Schlagwort2,
    Jahr,
    Herausgeber,
    Signatur,
    Regal,
};

constexpr std::size_t criterionWidth(Criterion c) {
    switch (c) {
    case Criterion::Autor1:
    case Criterion::Autor2:
        return fieldWidth(WorkField::Autoren);
    case Criterion::Titelwort:
        return fieldWidth(WorkField::Titel);
    case Criterion::Schlagwort1:
    case Criterion::Schlagwort2:
        return fieldWidth(WorkField::Schlagworte);
    case Criterion::Jahr:
        return fieldWidth(WorkField::Jahr);
    case Criterion::Herausgeber:
        return fieldWidth(WorkField::Herausgeber);
    case Criterion::Signatur:
        return fieldWidth(WorkField::Signatur) - 1;
    case Criterion::Regal:
        return fieldWidth(ShelfField::Name);
    }
    return 0;
}

// Characters the search dialog takes for a criterion: as many as the main
// window's edit of that field (59, 4), while the call number (9) and the shelf
// name (30) may fill their buffers.
constexpr std::size_t criterionLimit(Criterion c) {
    return c == Criterion::Signatur || c == Criterion::Regal ? criterionWidth(c) - 1
                                                             : criterionWidth(c) - 2;
}

} // namespace katalox
