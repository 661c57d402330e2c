#pragma once

#include "core/TextCompare.h"

#include <algorithm>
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

// The entries of a sorted collection, in ascending compareTextNoCase order,
// no two equal, and the capacity history the library files record: what the
// collection of owned texts and the packed collection do alike. `Entry` is an
// entry as kept (an owned string or a view of a packed text).
template <typename Entry> class SortedEntries {
public:
    static constexpr int kMaxEntries = 16380;
    // The catalogue, the shelf list and the library files use one entry less.
    static constexpr int kMaxUsedEntries = kMaxEntries - 1;
    static constexpr int kDefaultCapacity = 10;
    static constexpr int kDefaultGrowth = 5;

    struct InsertResult {
        int index;     // where the text stands now (the new or the equal entry); -1 if full
        bool inserted; // false when an equal entry was there or the collection is full
    };

    const Entry& at(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(m_entries.size()); }
    int capacity() const { return m_history.capacity; }
    int growth() const { return m_history.growth; }
    bool empty() const { return m_entries.empty(); }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // Index of the entry comparing equal, found by bisection, or -1.
    int indexOf(std::string_view text) const {
        const auto pos = lowerBoundNoCase(m_entries.begin(), m_entries.end(), text);
        if (pos != m_entries.end() && compareTextNoCase(*pos, text) == 0)
            return static_cast<int>(pos - m_entries.begin());
        return -1;
    }
    // Index of the first entry in order for which the test holds, or -1.
    int firstThat(const std::function<bool(const Entry&)>& test) const {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&test](const Entry& e) { return test(e); });
        return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
    }
    void removeAt(int index) { m_entries.erase(m_entries.begin() + index); }
    void removeAll() { m_entries.clear(); }

protected:
    SortedEntries(int capacity, int growth) : m_history(capacity, growth) {
        m_entries.reserve(static_cast<std::size_t>(m_history.capacity));
    }
    // Entries known to be in order; the capacity is raised to their count.
    SortedEntries(int capacity, int growth, std::vector<Entry> entries)
        : m_entries(std::move(entries)),
          m_history(std::max(capacity, static_cast<int>(m_entries.size())), growth) {}

    // Inserts in order; a text equal to an entry is discarded, nothing goes
    // into a full collection. `make` gives the entry to keep, made only when
    // it is kept.
    template <typename Make> InsertResult insertMade(std::string_view text, Make&& make) {
        const auto pos = lowerBoundNoCase(m_entries.begin(), m_entries.end(), text);
        const int index = static_cast<int>(pos - m_entries.begin());
        if (pos != m_entries.end() && compareTextNoCase(*pos, text) == 0)
            return {index, false};
        if (count() >= kMaxEntries)
            return {-1, false};
        m_history.growFor(count());
        m_entries.insert(pos, make());
        return {index, true};
    }
    // Appends at the end, for entries known to come in order.
    void append(Entry entry) {
        m_history.growFor(count());
        m_entries.push_back(std::move(entry));
    }

    std::vector<Entry> m_entries;
    CapacityHistory m_history;
};

// A growable list of owned texts kept in ascending compareTextNoCase order,
// no two equal. Capacity and growth are kept as history because the library
// files record them.
class SortedTextCollection : public SortedEntries<std::string> {
public:
    explicit SortedTextCollection(int capacity = kDefaultCapacity, int growth = kDefaultGrowth);

    // Inserts in order; a text equal to an entry is discarded.
    InsertResult insert(std::string text);
    // Inserts copies of the texts one by one in the given order: the same
    // outcome (the first of equal texts stays, nothing beyond the most
    // entries), only faster. Texts hold no zero byte.
    void insertAll(const std::vector<std::string_view>& texts);

    // For readers that take entries in file order after checking it themselves.
    void appendUnchecked(std::string text) { append(std::move(text)); }
};

} // namespace katalox
