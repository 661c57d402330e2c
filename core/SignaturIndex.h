#pragma once

#include "core/PackedCollection.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace katalox {

// The works of a catalogue by call number, and how many works each shelf code
// begins, so that finding a work by its call number and asking whether a shelf
// holds works take no scan. Keys compare as compareTextNoCase does (a-z
// folded). The index holds positions in the collection and the hashes of the
// call numbers, no texts: it is made in one pass over the works, which reads
// only their call numbers (where a freshly read file tells it they begin), and
// it is told of every entry inserted into or removed from the collection.
class SignaturIndex {
public:
    explicit SignaturIndex(const PackedCollection& works);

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
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position; // position + 1; 0 for a free slot
    };

    template <typename Found>
    void forEachWithSignatur(const PackedCollection& works, std::string_view key,
                             Found&& found) const;
    void place(std::uint32_t hash, std::uint32_t position);
    void countCode(std::string_view signatur, int change);
    std::size_t mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots; // open addressing, at most half full
    std::size_t m_used = 0;
    std::vector<std::uint16_t> m_worksPerCode; // by codeSlot of the code
};

} // namespace katalox
