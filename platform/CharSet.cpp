#include "platform/CharSet.h"

#include "platform/Windows1252.h"

#include <string>

namespace katalox {

CharSet CharSet::letterSet() {
    CharSet s;
    s.add({0x20, 0x26, 0x28, 0x29, 0x3A, 0x3B, 0x5E, 0xB4, 0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC});
    s.addRange(0x2C, 0x2F).addRange(0x41, 0x5A).addRange(0x60, 0x7A);
    return s;
}

CharSet CharSet::digitSet() {
    return CharSet().addRange('0', '9');
}

CharSet CharSet::shelfNameSet() {
    CharSet s;
    s.add({0x20, 0x2D, 0x5E, 0xB4, 0xC4, 0xD6, 0xDC, 0xE4, 0xF6, 0xFC});
    s.addRange(0x41, 0x5A).addRange(0x60, 0x7A);
    return s;
}

CharSet CharSet::anyText() {
    CharSet s;
    for (int code = 0x20; code < 256; ++code) {
        if (code != 0x7F && isRepresentable(QChar(fromWindows1252(std::string(1, char(code)))[0])))
            s.add(code);
    }
    return s;
}

CharSet& CharSet::add(int code) {
    if (code > 0 && code < 256 && code != 8)
        m_codes.set(static_cast<std::size_t>(code));
    return *this;
}

CharSet& CharSet::addRange(int first, int last) {
    for (int code = first; code <= last; ++code)
        add(code);
    return *this;
}

CharSet& CharSet::add(std::initializer_list<int> codes) {
    for (int code : codes)
        add(code);
    return *this;
}

bool CharSet::contains(int code) const {
    return code > 0 && code < 256 && m_codes.test(static_cast<std::size_t>(code));
}

bool CharSet::contains(QChar c) const {
    return contains(windows1252Code(c));
}

} // namespace katalox
