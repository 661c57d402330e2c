/*
 * Matches works against search criteria and builds their result lines. WorkMatcher turns the
 * criteria into views of the given ones and a shelf code once per search. matchesWith then tests
 * fields fetched through a callback, so the same tests run on unpacked records and on packed
 * strings. searchCatalogue visits either the works the call-number index lists or the whole
 * catalogue. For each match it appends a line and records its end offset and the work's position,
 * then hands all three to the result in one call.
 */
#include "core/Search.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <vector>

namespace katalox {
namespace {

std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  ab c ", first is 2 and the last non-blank is at 5, giving "ab c". An all-blank text
    // gives an empty view.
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

// Returns true at the first equal element, and false once the element after the last delimiter has
// been tried.
bool matchesElement(std::string_view field, std::string_view criterion, char delimiter) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = field.find(delimiter, start);
        // Each element runs to the next delimiter or to the end. With "Mann, Hesse" and ',' the
        // elements are "Mann" and " Hesse", and the second is trimmed to "Hesse" before comparing.
        // A trailing delimiter yields one empty last element.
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

template <typename FieldOf> bool WorkMatcher::matchesWith(const FieldOf& work) const {
    // Fields are looked at only for given criteria: most searches give one.
    if (!m_signatur.empty() && !equalNoCase(work(WorkField::Signatur), m_signatur))
        return false;
    if (!m_jahr.empty() && !equalNoCase(work(WorkField::Jahr), m_jahr))
        return false;
    if (!m_titelwort.empty()) {
        const std::string_view titel = work(WorkField::Titel);
        // Either the whole title matches, or any single word of it cut at blanks does.
        if (!equalNoCase(titel, m_titelwort) && !matchesElement(titel, m_titelwort, ' '))
            return false;
    }
    for (const std::string_view autor : {m_autor1, m_autor2})
        if (!autor.empty() && !matchesElement(work(WorkField::Autoren), autor, ','))
            return false;
    for (const std::string_view wort : {m_schlagwort1, m_schlagwort2}) {
        if (wort.empty())
            continue;
        const std::string_view schlagworte = work(WorkField::Schlagworte);
        if (!(hasLetterOrDigit(schlagworte) && matchesElement(schlagworte, wort, ',')))
            return false;
    }
    if (!m_herausgeber.empty()) {
        const std::string_view herausgeber = work(WorkField::Herausgeber);
        if (!(hasLetterOrDigit(herausgeber) && matchesElement(herausgeber, m_herausgeber, ',')))
            return false;
    }
    // With a Regal given, a work matches only when the shelf was found and its code equals the
    // first two characters of the call number, compared without case. An unknown shelf name
    // therefore excludes every work.
    if (m_regalGiven &&
        !(m_regalKnown && equalNoCase(m_regalCode, work(WorkField::Signatur).substr(0, 2))))
        return false;
    return true;
}

bool WorkMatcher::matches(const WorkFields& work) const {
    return matchesWith([&work](WorkField f) { return work[f]; });
}

bool WorkMatcher::matchesPacked(std::string_view packed) const {
    return matchesWith([packed](WorkField f) { return packedField(packed, f); });
}

bool matchesWork(const WorkRecord& work, const Suchattribute& criteria, const ShelfList& shelves) {
    return WorkMatcher(criteria, shelves).matches(work);
}

void appendResultLine(std::string& out, std::string_view autoren, std::string_view titel) {
    std::string_view author;
    std::size_t start = 0;
    // The test uses <= so that an empty element after a final comma is also tried. Only leading
    // blanks are dropped: on "  , Mann" the first element is blank and the author is "Mann". When
    // every element is blank the author stays empty and the line starts with ": ".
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
    out.append(author).append(": ").append(titel);
}

std::string resultLine(std::string_view autoren, std::string_view titel) {
    std::string line;
    appendResultLine(line, autoren, titel);
    return line;
}

void searchCatalogue(const Library& library, const Suchattribute& criteria, Suchergebnis& result) {
    const PackedCollection* collection = library.catalogue.collection();
    if (!collection)
        return;
    // Built once, so the shelf lookup and the checks for which criteria are given run once per
    // search rather than once per work.
    const WorkMatcher matcher(criteria, library.shelves);
    // The lines go back to back into one text: no allocation per found work.
    std::string text;
    std::vector<std::uint32_t> ends;
    std::vector<std::int16_t> positions;
    const auto take = [&](int position) {
        const std::string_view packed = collection->at(position);
        if (!matcher.matchesPacked(packed))
            return;
        appendResultLine(text, packedField(packed, WorkField::Autoren),
                         packedField(packed, WorkField::Titel));
        // Each match adds one end offset and one position to the parallel lists, so the result can
        // cut the shared text back into lines and link each line to its work.
        ends.push_back(static_cast<std::uint32_t>(text.size()));
        positions.push_back(static_cast<std::int16_t>(position));
    };
    if (!matcher.signatur().empty()) {
        // Only the works with that call number can match: the index has them.
        for (const int position : library.catalogue.worksWithSignatur(matcher.signatur()))
            take(position);
    } else {
        // Room for every work at once: a large reservation takes only the pages
        // that are written, while growing step by step copies and touches twice.
        const auto works = static_cast<std::size_t>(collection->count());
        text.reserve(works * 64);
        ends.reserve(works);
        positions.reserve(works);
        for (int position = 0; position < collection->count(); ++position)
            take(position);
    }
    result.insertAll(std::move(text), ends, positions);
}

} // namespace katalox
