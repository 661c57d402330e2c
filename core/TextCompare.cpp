#include "TextCompare.h"

namespace katalox {

namespace {
inline int fold(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
}
} // namespace

int compareTextNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = fold(static_cast<unsigned char>(a[i]));
        const int cb = fold(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    // The shorter text ends with its terminator, which is smaller than any byte.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -fold(static_cast<unsigned char>(b[n]))
                               : fold(static_cast<unsigned char>(a[n]));
}

} // namespace katalox
