#pragma once

#include "core/PackedCollection.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace katalox {

// The works of a catalogue by call number, and how many works each shelf code
// begins, so that finding a work by its call number and asking whether a shelf
// holds works take no scan. Keys compare as compareTextNoCase does (a-z
// folded). The index keeps views of the entries: whoever removes an entry
// from the collection removes it here first.
class SignaturIndex {
public:
    explicit SignaturIndex(const PackedCollection& works);

    void add(std::string_view entry);
    void remove(std::string_view entry);

    // Position of the first work in catalogue order whose Signatur equals the
    // key; -1 when none.
    int firstWithSignatur(const PackedCollection& works, std::string_view key) const;
    // True when the first two characters of a work's Signatur equal the code.
    bool anyOnShelf(std::string_view code) const;

private:
    std::unordered_multimap<std::string, std::string_view> m_bySignatur;
    std::unordered_map<std::string, int> m_worksPerCode;
};

} // namespace katalox
