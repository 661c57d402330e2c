/*
 * Checks which Windows-1252 codes are assigned and finds the code of a Unicode character.
 */
#include "core/Windows1252Table.h"

namespace katalox {

bool isAssignedCode(unsigned char code) {
    return code != 0 && code != 0x81 && code != 0x8D && code != 0x8F && code != 0x90 &&
           code != 0x9D;
}

int windows1252CodeOf(char32_t c) {
    if (c == 0)
        return -1;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    // Only 0x80 to 0x9F differ from Unicode, so only they are searched.
    for (int code = 0x80; code < 0xA0; ++code)
        if (kWindows1252Unicode[static_cast<std::size_t>(code)] == c)
            return code;
    return -1;
}

} // namespace katalox
