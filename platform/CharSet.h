#pragma once

#include <QChar>

#include <bitset>
#include <initializer_list>

namespace katalox {

// A set of Windows-1252 codes that an input field accepts. Character 8 (the
// field separator) and code 0 are never part of a set.
class CharSet {
public:
    CharSet() = default;

    // The name-like fields of the main window and the search dialog: blank,
    // & ( ) , - . / : ; A-Z ^ ` a-z ´ Ä Ö Ü ä ö ü.
    static CharSet letterSet();
    // 0-9.
    static CharSet digitSet();
    // Shelf names: blank, -, A-Z, ^, `, a-z, ´, Ä Ö Ü ä ö ü.
    static CharSet shelfNameSet();
    // Every character of Windows-1252 from the blank up.
    static CharSet anyText();

    CharSet& add(int code);
    CharSet& addRange(int first, int last);
    CharSet& add(std::initializer_list<int> codes);

    bool contains(int code) const;
    // False for characters outside Windows-1252.
    bool contains(QChar c) const;

    bool operator==(const CharSet&) const = default;

private:
    std::bitset<256> m_codes;
};

} // namespace katalox
