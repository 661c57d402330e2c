#include "core/Indexliste.h"

#include "core/WorkFields.h"

#include <string>
#include <string_view>

namespace katalox {
namespace {

void add(Indexliste& list, std::string_view entry) {
    // Most entries repeat (authors of many works): look before copying.
    if (list.indexOf(entry) < 0)
        list.insert(std::string(entry));
}

// Adds every comma-separated element, without its leading and trailing blanks;
// empty elements add nothing.
void addElements(Indexliste& list, std::string_view field) {
    std::size_t start = 0;
    while (start <= field.size()) {
        std::size_t end = field.find(',', start);
        if (end == std::string_view::npos)
            end = field.size();
        std::string_view element = field.substr(start, end - start);
        const std::size_t first = element.find_first_not_of(' ');
        if (first != std::string_view::npos)
            add(list, element.substr(first, element.find_last_not_of(' ') - first + 1));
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
    const SortedTextCollection* entries = shelves.collection();
    if (!entries)
        return;
    ShelfRecord shelf;
    for (const std::string& packed : *entries) {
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
    const SortedTextCollection* works = library.catalogue.collection();
    if (!works)
        return;
    const WorkField field = fieldOf(kind);
    const bool wholeField = kind == Listenart::Titel || kind == Listenart::Verlag;
    for (const std::string& packed : *works) {
        const std::string_view text = WorkFields::fromPacked(packed)[field];
        if (!wholeField)
            addElements(list, text);
        else if (!text.empty())
            add(list, text);
    }
}

} // namespace katalox
