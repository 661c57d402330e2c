#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kxtool {

// Windows-1252 text (the encoding of the library files) as UTF-8. The five
// unassigned codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for the C1 controls
// of the same number.
std::string toUtf8(std::string_view cp1252);
// The same, appended to `out`.
void appendUtf8(std::string& out, std::string_view cp1252);

// A UTF-8 text of the command line in Windows-1252, the way back of toUtf8.
// Nothing when the text is not valid UTF-8 or holds a character that
// Windows-1252 cannot hold (code 0 included).
std::optional<std::string> fromUtf8(std::string_view utf8);

// As fromUtf8, saying what stopped it: the index of the first byte that is not
// valid UTF-8 or begins a character Windows-1252 cannot hold, and that character.
struct Utf8Refusal {
    std::size_t at = 0;
    bool invalid = false; // not UTF-8 at all
    char32_t character = 0;
};
std::optional<std::string> fromUtf8(std::string_view utf8, Utf8Refusal& refusal);

// The UTF-8 character that begins at `at`: its number of bytes, or 0 when the
// bytes there are not valid UTF-8 (cut short, overlong, a surrogate, beyond U+10FFFF).
std::size_t decodeUtf8(std::string_view text, std::size_t at, char32_t& c);

// A character for a message: itself in quotes and its code point,
// e.g. "ł" (U+0142); control characters by their code point alone.
std::string describeCharacter(char32_t c);

// A text from a file or the command line made safe to print on a terminal, in
// UTF-8: control characters and bytes that are not UTF-8 written as \xNN (C1
// controls as \u0080 to \u009F), a backslash doubled, and a text longer than
// `maxCharacters` cut there with "…".
std::string printable(std::string_view utf8, std::size_t maxCharacters = 64);
// The same for a Windows-1252 text from a library file.
std::string printable1252(std::string_view cp1252);
// Appends a library text for a terminal, whole: as appendUtf8, but control
// characters as \xNN (C1 controls as \u0080 to \u009F), so no text in a file
// can move the cursor, clear the screen or retitle the window.
void appendShownUtf8(std::string& out, std::string_view cp1252);

} // namespace kxtool
