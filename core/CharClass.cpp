/*
 * Answers letter-or-digit for any byte from a 256-entry table built at compile time.
 */
#include "core/CharClass.h"

#include <array>
#include <cstddef>

namespace katalox {
namespace {

constexpr std::array<bool, 256> makeTable() {
    std::array<bool, 256> t{};
    for (std::size_t c = '0'; c <= '9'; ++c)
        t[c] = true;
    for (std::size_t c = 'A'; c <= 'Z'; ++c)
        t[c] = true;
    for (std::size_t c = 'a'; c <= 'z'; ++c)
        t[c] = true;
    // Besides the ASCII digits and letters these single bytes count, as does every byte from 0xC0
    // to 0xFF except 0xD7 and 0xF7.
    for (std::size_t c :
         {0x83u, 0x8Au, 0x8Cu, 0x8Eu, 0x9Au, 0x9Cu, 0x9Eu, 0x9Fu, 0xAAu, 0xB5u, 0xBAu})
        t[c] = true;
    for (std::size_t c = 0xC0; c <= 0xFF; ++c)
        t[c] = (c != 0xD7 && c != 0xF7);
    return t;
}

constexpr std::array<bool, 256> kLetterOrDigit = makeTable();

} // namespace

bool isLetterOrDigit(unsigned char c) {
    return kLetterOrDigit[c];
}

} // namespace katalox
