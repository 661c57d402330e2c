#include "core/Indexliste.h"

#include "core/WorkFields.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace katalox {
namespace {

// Adds every comma-separated element, without its leading and trailing blanks;
// empty elements add nothing.
// The entries in the order they are met, each text once: a later copy of a
// text never changes the list, and most texts repeat (authors of many works).
struct Entries {
    std::vector<std::string_view> texts;
    std::unordered_set<std::string_view> seen;

    void push_back(std::string_view text) {
        if (seen.insert(text).second)
            texts.push_back(text);
    }
};

void addElements(Entries& list, std::string_view field) {
    std::size_t start = 0;
    while (start <= field.size()) {
        std::size_t end = field.find(',', start);
        if (end == std::string_view::npos)
            end = field.size();
        std::string_view element = field.substr(start, end - start);
        const std::size_t first = element.find_first_not_of(' ');
        if (first != std::string_view::npos)
            list.push_back(element.substr(first, element.find_last_not_of(' ') - first + 1));
        start = end + 1;
    }
}

WorkField fieldOf(Listenart kind) {
    switch (kind) {
    case Listenart::Autoren:
        return WorkField::Autoren;
    case Listenart::Titel:
        return WorkField::Titel;
    case Listenart::Verlag:
        return WorkField::Verlag;
    case Listenart::Schlagworte:
        return WorkField::Schlagworte;
    case Listenart::Herausgeber:
    case Listenart::Regale:
        break;
    }
    return WorkField::Herausgeber;
}

void fillShelfLines(const ShelfList& shelves, Indexliste& list) {
    const PackedCollection* entries = shelves.collection();
    if (!entries)
        return;
    ShelfRecord shelf;
    for (const std::string_view packed : *entries) {
        unpackShelf(packed, shelf);
        std::string line(shelf.Kurzbezeichnung);
        line.append("     ").append(shelf.Name);
        list.insert(std::move(line));
    }
}

} // namespace

void fillIndexList(Listenart kind, const Library& library, Indexliste& list) {
    if (kind == Listenart::Regale) {
        fillShelfLines(library.shelves, list);
        return;
    }
    const PackedCollection* works = library.catalogue.collection();
    if (!works)
        return;
    const WorkField field = fieldOf(kind);
    const bool wholeField = kind == Listenart::Titel || kind == Listenart::Verlag;
    // The entries in the order they are met, then into the list at once: the
    // same list as adding them one by one.
    Entries entries;
    for (const std::string_view packed : *works) {
        const std::string_view text = packedField(packed, field);
        if (!wholeField)
            addElements(entries, text);
        else if (!text.empty())
            entries.push_back(text);
    }
    list.insertAll(entries.texts);
}

} // namespace katalox
