/*
 * Builds sets of Windows-1252 codes as a 256-bit mask, either from the core input rules or code by
 * code. It answers membership for codes and for Qt characters converted to Windows-1252. Every
 * insertion goes through add(int), which keeps code 0, code 8 and anything outside 1..255 out.
 */
#include "platform/CharSet.h"

#include "platform/Windows1252.h"

#include "core/InputRules.h"

namespace katalox {

namespace {

// Asks the core rule about each code from 1 to 255; code 8 is still dropped by add even when the
// rule accepts it.
CharSet fromCore(CharacterSet set) {
    CharSet s;
    for (int code = 1; code < 256; ++code)
        if (inCharacterSet(set, static_cast<unsigned char>(code)))
            s.add(code);
    return s;
}

} // namespace

CharSet CharSet::letterSet() {
    return fromCore(CharacterSet::Letters);
}

CharSet CharSet::digitSet() {
    return fromCore(CharacterSet::Digits);
}

CharSet CharSet::shelfNameSet() {
    return fromCore(CharacterSet::ShelfName);
}

CharSet CharSet::anyText() {
    return fromCore(CharacterSet::AnyText);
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
    // Out-of-range codes answer false before the bitset is read, so test() never gets an index
    // outside it.
    return code > 0 && code < 256 && m_codes.test(static_cast<std::size_t>(code));
}

bool CharSet::contains(QChar c) const {
    return contains(windows1252Code(c));
}

} // namespace katalox
