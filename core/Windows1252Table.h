#pragma once

#include <array>
#include <cstddef>

namespace katalox {

// Windows-1252, the character set of every text of the program and of its
// files, as Unicode. Code 0 is the terminator. The five codes the character set
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of
// the same number, so every byte of a file converts and comes back unchanged.
// One table for the widgets, the printer and kxtool.

// The Unicode character of each code.
inline constexpr std::array<char16_t, 256> kWindows1252Unicode = [] {
    // The codes 0x80 to 0x9F; the rest is Latin-1, the same number in Unicode.
    constexpr char16_t kHighCodes[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::array<char16_t, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] =
            code >= 0x80 && code < 0xA0 ? kHighCodes[code - 0x80] : static_cast<char16_t>(code);
    return table;
}();

inline char16_t unicodeOf(unsigned char code) {
    return kWindows1252Unicode[code];
}

// True for the 250 characters of Windows-1252 (not code 0 and not the five
// unassigned codes).
bool isAssignedCode(unsigned char code);

// The code that stands for the Unicode character c: one of the 250 characters,
// or a C1 control behind an unassigned code. -1 for every other character and
// for U+0000.
int windows1252CodeOf(char32_t c);

} // namespace katalox
