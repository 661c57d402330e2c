#pragma once

#include "core/FieldWidths.h"
#include "core/FixedText.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace katalox {

// The nine criteria of one search, as the search dialog fills them: zero-
// terminated Windows-1252 texts in fixed widths (the widths count the
// terminator). All but Regal arrive trimmed of blanks; Regal holds a shelf
// name as the shelf list spells it, or nothing.
struct Suchattribute {
    char Autor1[criterionWidth(Criterion::Autor1)];
    char Autor2[criterionWidth(Criterion::Autor2)];
    char Titelwort[criterionWidth(Criterion::Titelwort)];
    char Schlagwort1[criterionWidth(Criterion::Schlagwort1)];
    char Schlagwort2[criterionWidth(Criterion::Schlagwort2)];
    char Jahr[criterionWidth(Criterion::Jahr)];
    char Herausgeber[criterionWidth(Criterion::Herausgeber)];
    char Signatur[criterionWidth(Criterion::Signatur)];
    char Regal[criterionWidth(Criterion::Regal)];

    void clear() { std::memset(this, 0, sizeof(*this)); }
};
static_assert(sizeof(Suchattribute) == 5 * 61 + 6 + 61 + 10 + 31, "the criteria take 413 bytes");

// The text of a criterion up to its terminator, never past its last byte.
template <std::size_t N> std::string_view criterionText(const char (&field)[N]) {
    return fixedText(field);
}

// Copies text into a criterion, cut to N - 1 characters, zero-filled behind.
template <std::size_t N> void setCriterion(char (&field)[N], std::string_view text) {
    setFixedText(field, text);
}

} // namespace katalox
