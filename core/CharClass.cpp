#include "CharClass.h"

#include <array>

namespace katalox {
namespace {

constexpr std::array<bool, 256> makeTable() {
    std::array<bool, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = true;
    for (int c : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA})
        t[c] = true;
    for (int c = 0xC0; c <= 0xFF; ++c)
        t[c] = (c != 0xD7 && c != 0xF7);
    return t;
}

constexpr std::array<bool, 256> kLetterOrDigit = makeTable();

} // namespace

bool isLetterOrDigit(unsigned char c) {
    return kLetterOrDigit[c];
}

} // namespace katalox
