#pragma once

#include <string>
#include <string_view>

namespace katalox {

// The program's one rule for letter case, by which call numbers, shelf codes,
// shelf names and file names compare: a-z fold to A-Z; every other byte,
// umlauts and all bytes from 0x80 up included, keeps its value.
constexpr unsigned char foldedByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 0x20) : u;
}

constexpr char foldCase(char c) {
    return static_cast<char>(foldedByte(c));
}

// A copy of `text` with every byte folded.
inline std::string foldedCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = foldCase(c);
    return out;
}

} // namespace katalox
