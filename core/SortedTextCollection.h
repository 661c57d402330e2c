#pragma once

#include "core/TextCompare.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace katalox {

// The capacity of a collection as its history: it starts as given (cut to
// 0..16380) and grows by `growth` (at least 1) whenever an insertion finds it
// full; it never shrinks.
struct CapacityHistory {
    CapacityHistory(int initial, int growthStep);
    void growFor(int count); // before an insertion into `count` entries
    int capacity;
    int growth;
};

// A growable list of owned texts kept in ascending compareTextNoCase order,
// no two equal. Capacity and growth are kept as history because the library
// files record them.
class SortedTextCollection {
public:
    static constexpr int kMaxEntries = 16380;
    // The catalogue, the shelf list and the library files use one entry less.
    static constexpr int kMaxUsedEntries = kMaxEntries - 1;
    static constexpr int kDefaultCapacity = 10;
    static constexpr int kDefaultGrowth = 5;

    explicit SortedTextCollection(int capacity = kDefaultCapacity, int growth = kDefaultGrowth);

    struct InsertResult {
        int index;     // where the text stands now (the new or the equal entry); -1 if full
        bool inserted; // false when an equal entry was there or the collection is full
    };
    // Inserts in order; a text equal to an entry is discarded.
    InsertResult insert(std::string text);
    // Inserts copies of the texts one by one in the given order: the same
    // outcome (the first of equal texts stays, nothing beyond the most
    // entries), only faster. Texts hold no zero byte.
    void insertAll(const std::vector<std::string_view>& texts);
    // Index of the entry comparing equal, found by bisection, or -1.
    int indexOf(std::string_view text) const;
    const std::string& at(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    void removeAt(int index);
    void removeAll();

    int count() const { return static_cast<int>(m_entries.size()); }
    int capacity() const { return m_history.capacity; }
    int growth() const { return m_history.growth; }
    bool empty() const { return m_entries.empty(); }

    // Index of the first entry in order for which the test holds, or -1.
    int firstThat(const std::function<bool(const std::string&)>& test) const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // For readers that take entries in file order after checking it themselves.
    void appendUnchecked(std::string text);

private:
    std::vector<std::string> m_entries;
    CapacityHistory m_history;
};

// The ordered insertion of the sorted collections: a text equal to an entry
// is discarded, nothing goes into a full collection, the capacity grows as
// the history says. `make` gives the entry to keep, made only when it is kept.
template <typename Entries, typename Make>
SortedTextCollection::InsertResult insertSorted(Entries& entries, CapacityHistory& history,
                                                std::string_view text, Make&& make) {
    const auto pos = lowerBoundNoCase(entries.begin(), entries.end(), text);
    const int index = static_cast<int>(pos - entries.begin());
    if (pos != entries.end() && compareTextNoCase(*pos, text) == 0)
        return {index, false};
    if (static_cast<int>(entries.size()) >= SortedTextCollection::kMaxEntries)
        return {-1, false};
    history.growFor(static_cast<int>(entries.size()));
    entries.insert(pos, make());
    return {index, true};
}

// The index of the entry equal to the text, or -1.
template <typename Entries> int indexOfSorted(const Entries& entries, std::string_view text) {
    const auto pos = lowerBoundNoCase(entries.begin(), entries.end(), text);
    if (pos != entries.end() && compareTextNoCase(*pos, text) == 0)
        return static_cast<int>(pos - entries.begin());
    return -1;
}

} // namespace katalox
