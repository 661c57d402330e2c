#pragma once

#include <QString>

#include <map>
#include <vector>

namespace katalox {

// One entry of a menu resource: a popup, an item or a separator.
struct MenuEntry {
    enum class Kind { Popup, Item, Separator };
    Kind kind = Kind::Item;
    int command = 0;       // items only
    QString text;          // with '&' for the mnemonic and "\t" before a key hint
    bool grayed = false;   // items: initial state
    bool rightEnd = false; // popups: placed at the right end of the menu bar
};

// Reads a menu resource (":/texts/MENU_1.menu"); empty when it is missing.
std::vector<MenuEntry> loadMenuResource(const QString& path);

// The program's string table of status texts.
class StringTable {
public:
    // Reads ":/texts/STRINGTABLE.txt".
    static StringTable load();
    explicit StringTable(std::map<int, QString> entries = {}) : m_entries(std::move(entries)) {}

    // The text with this number, at most 50 characters; empty for 0 and for
    // numbers without an entry.
    QString text(int number) const;

private:
    std::map<int, QString> m_entries;
};

} // namespace katalox
