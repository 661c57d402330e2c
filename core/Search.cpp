#include "Search.h"

#include "TextCompare.h"

namespace katalox {
namespace {

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    return compareTextNoCase(a, b) == 0;
}

// The criterion when it holds a letter or digit; empty when it is not given.
template <std::size_t N> std::string_view given(const char (&field)[N]) {
    return hasLetterOrDigit(field, static_cast<int>(N) - 1) ? criterionText(field)
                                                            : std::string_view{};
}

} // namespace

bool matchesElement(std::string_view field, std::string_view criterion, char delimiter) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = field.find(delimiter, start);
        const std::string_view element = field.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (equalNoCase(trimBlanks(element), criterion))
            return true;
        if (end == std::string_view::npos)
            return false;
        start = end + 1;
    }
}

WorkMatcher::WorkMatcher(const Suchattribute& criteria, const ShelfList& shelves)
    : m_signatur(given(criteria.Signatur)), m_jahr(given(criteria.Jahr)),
      m_titelwort(given(criteria.Titelwort)), m_autor1(given(criteria.Autor1)),
      m_autor2(given(criteria.Autor2)), m_schlagwort1(given(criteria.Schlagwort1)),
      m_schlagwort2(given(criteria.Schlagwort2)), m_herausgeber(given(criteria.Herausgeber)) {
    const std::string_view regal = given(criteria.Regal);
    if (regal.empty())
        return;
    m_regalGiven = true;
    if (shelves.exists()) {
        const ShelfList::ShelfCode shelf = shelves.takeShelfCode(regal);
        m_regalKnown = shelf.valid;
        m_regalCode = shelf.code;
    }
}

bool WorkMatcher::matches(const WorkRecord& work) const {
    const std::string_view signatur = fieldText(work, WorkField::Signatur);
    if (!m_signatur.empty() && !equalNoCase(signatur, m_signatur))
        return false;
    if (!m_jahr.empty() && !equalNoCase(fieldText(work, WorkField::Jahr), m_jahr))
        return false;
    if (!m_titelwort.empty()) {
        const std::string_view titel = fieldText(work, WorkField::Titel);
        if (!equalNoCase(titel, m_titelwort) && !matchesElement(titel, m_titelwort, ' '))
            return false;
    }
    const std::string_view autoren = fieldText(work, WorkField::Autoren);
    if (!m_autor1.empty() && !matchesElement(autoren, m_autor1, ','))
        return false;
    if (!m_autor2.empty() && !matchesElement(autoren, m_autor2, ','))
        return false;
    const std::string_view schlagworte = fieldText(work, WorkField::Schlagworte);
    for (const std::string_view wort : {m_schlagwort1, m_schlagwort2})
        if (!wort.empty() &&
            !(hasLetterOrDigit(schlagworte) && matchesElement(schlagworte, wort, ',')))
            return false;
    if (!m_herausgeber.empty()) {
        const std::string_view herausgeber = fieldText(work, WorkField::Herausgeber);
        if (!(hasLetterOrDigit(herausgeber) && matchesElement(herausgeber, m_herausgeber, ',')))
            return false;
    }
    if (m_regalGiven && !(m_regalKnown && equalNoCase(m_regalCode, signatur.substr(0, 2))))
        return false;
    return true;
}

bool matchesWork(const WorkRecord& work, const Suchattribute& criteria, const ShelfList& shelves) {
    return WorkMatcher(criteria, shelves).matches(work);
}

std::string resultLine(const WorkRecord& work) {
    const std::string_view autoren = fieldText(work, WorkField::Autoren);
    std::string_view author;
    std::size_t start = 0;
    while (start <= autoren.size()) {
        std::size_t end = autoren.find(',', start);
        if (end == std::string_view::npos)
            end = autoren.size();
        std::string_view element = autoren.substr(start, end - start);
        element.remove_prefix(std::min(element.find_first_not_of(' '), element.size()));
        if (!element.empty()) {
            author = element;
            break;
        }
        start = end + 1;
    }
    const std::string_view titel = fieldText(work, WorkField::Titel);
    std::string line;
    line.reserve(author.size() + 2 + titel.size());
    line.append(author).append(": ").append(titel);
    return line;
}

void searchCatalogue(const Library& library, const Suchattribute& criteria, Suchergebnis& result) {
    const SortedTextCollection* works = library.catalogue.collection();
    if (!works)
        return;
    const WorkMatcher matcher(criteria, library.shelves);
    WorkRecord work;
    int position = 0;
    for (const std::string& packed : *works) {
        unpackWork(packed, work);
        if (matcher.matches(work))
            result.insert(resultLine(work), position);
        ++position;
    }
}

} // namespace katalox
