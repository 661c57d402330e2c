#pragma once

#include "core/Library.h"
#include "core/Suchattribute.h"
#include "core/Suchergebnis.h"
#include "core/WorkFields.h"
#include "core/WorkRecord.h"

#include <string>
#include <string_view>

namespace katalox {

// True when one element of the field, cut at every delimiter and trimmed of
// blanks, equals the criterion under compareTextNoCase.
bool matchesElement(std::string_view field, std::string_view criterion, char delimiter);

// The criteria of one search, judged once: which are given (hold a letter or
// digit) and the code of the Regal shelf. Keeps views into the criteria, which
// must outlive it.
class WorkMatcher {
public:
    WorkMatcher(const Suchattribute& criteria, const ShelfList& shelves);
    // True when the work satisfies every given criterion; the tests run in a
    // fixed order and stop at the first that fails.
    bool matches(const WorkFields& work) const;
    bool matches(const WorkRecord& work) const { return matches(WorkFields::fromRecord(work)); }
    // The same test on a packed work string, finding only the fields the
    // given criteria read.
    bool matchesPacked(std::string_view packed) const;
    // The Signatur criterion; empty when it is not given.
    std::string_view signatur() const { return m_signatur; }

private:
    template <typename FieldOf> bool matchesWith(const FieldOf& field) const;

    std::string_view m_signatur;
    std::string_view m_jahr;
    std::string_view m_titelwort;
    std::string_view m_autor1;
    std::string_view m_autor2;
    std::string_view m_schlagwort1;
    std::string_view m_schlagwort2;
    std::string_view m_herausgeber;
    bool m_regalGiven = false;
    bool m_regalKnown = false; // a shelf name not in the shelf list matches no work
    std::string m_regalCode;
};

bool matchesWork(const WorkRecord& work, const Suchattribute& criteria, const ShelfList& shelves);

// The result line of a work: its first non-empty author, ": ", its whole title.
std::string resultLine(std::string_view autoren, std::string_view titel);
void appendResultLine(std::string& out, std::string_view autoren, std::string_view titel);
inline std::string resultLine(const WorkRecord& work) {
    return resultLine(fieldText(work, WorkField::Autoren), fieldText(work, WorkField::Titel));
}

// Adds every work of the catalogue that satisfies the criteria to the result,
// which the caller hands over empty.
void searchCatalogue(const Library& library, const Suchattribute& criteria, Suchergebnis& result);

} // namespace katalox
