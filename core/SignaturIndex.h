#pragma once

#include "core/PackedCollection.h"
#include "core/SignaturKey.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace katalox {

// The works of a catalogue by call number, and how many works each shelf code
// begins, so that finding a work by its call number and asking whether a shelf
// holds works take no scan. Keys compare as compareTextNoCase does (a-z
// folded). The index holds the keys of the call numbers (see SignaturKey) and
// a table of positions, no texts: it takes over the keys a freshly read file
// gives, without reading the works (or else makes them in one pass over their
// call numbers), and it is told of every entry inserted into or removed from
// the collection. The first look-ups compare the key with every work's
// instead of making the table: that costs a fraction of making it, so a
// program that looks up one call number (or a few) after opening a library
// never pays for the table.
class SignaturIndex {
public:
    // `keys`: the works' keys as the reading of their file gave them, taken
    // over when there is one per work.
    explicit SignaturIndex(const PackedCollection& works, SignaturKeys keys = {});

    // After the entry at `position` was inserted into the works.
    void inserted(const PackedCollection& works, int position);
    // Before the entry at `position` is removed from the works.
    void removing(const PackedCollection& works, int position);

    // Position of the first work in catalogue order whose Signatur equals the
    // key; -1 when none.
    int firstWithSignatur(const PackedCollection& works, std::string_view key) const;
    // The positions of every such work, ascending.
    std::vector<int> allWithSignatur(const PackedCollection& works, std::string_view key) const;
    // True when the first two characters of a work's Signatur equal the code.
    bool anyOnShelf(std::string_view code) const;

private:
    template <typename Found>
    void forEachWithSignatur(const PackedCollection& works, std::string_view key,
                             Found&& found) const;
    // Whether the look-up to come should use the table, which it makes when
    // there is none yet and enough look-ups have scanned the keys.
    bool useTable() const;
    void makeTable(std::size_t slots) const;
    void place(std::size_t position) const;
    void removeFromTable(std::size_t position);
    std::size_t mask() const { return m_slots.size() - 1; }
    std::size_t home(std::uint32_t hash) const { return hash >> m_homeShift; }

    SignaturKeys m_keys; // by position in the works
    // Open addressing, at most half full: position + 1, 0 for a free slot.
    // Empty until made.
    mutable std::vector<std::uint16_t> m_slots;
    mutable unsigned m_homeShift = 32; // a slot is found from the hash's high bits
    mutable int m_scans = 0;           // look-ups that scanned the keys
    // Works per shelf code, by the code; made at the first question, as
    // shelves are asked about far less often than works are looked up.
    mutable std::vector<std::uint16_t> m_worksPerCode;
};

} // namespace katalox
