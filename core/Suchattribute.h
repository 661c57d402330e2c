#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace katalox {

// The nine criteria of one search, as the search dialog fills them: zero-
// terminated Windows-1252 texts in fixed widths (the widths count the
// terminator). All but Regal arrive trimmed of blanks; Regal holds a shelf
// name as the shelf list spells it, or nothing.
struct Suchattribute {
    char Autor1[61];
    char Autor2[61];
    char Titelwort[61];
    char Schlagwort1[61];
    char Schlagwort2[61];
    char Jahr[6];
    char Herausgeber[61];
    char Signatur[10];
    char Regal[31];

    void clear() { std::memset(this, 0, sizeof(*this)); }
};

// The text of a criterion up to its terminator, never past its last byte.
template <std::size_t N> std::string_view criterionText(const char (&field)[N]) {
    const void* z = std::memchr(field, 0, N);
    return {field, z ? static_cast<std::size_t>(static_cast<const char*>(z) - field) : N};
}

// Copies text into a criterion, cut to N - 1 characters, zero-filled behind.
template <std::size_t N> void setCriterion(char (&field)[N], std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

} // namespace katalox
