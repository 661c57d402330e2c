#pragma once

#include "core/SignaturKey.h"
#include "core/SortedTextCollection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace katalox {

// The sorted collection a library file holds, as the catalogue and the shelf
// list keep it: packed strings in ascending compareTextNoCase order, no two
// equal, with the capacity and growth the file records. Entries read from a
// file stay in the file's bytes (one shared buffer, no copy and no allocation
// each); texts inserted later are owned one by one. Entries never move in
// memory while they are in the collection, so a view of one stays valid
// until it is removed.
class PackedCollection {
public:
    static constexpr int kMaxEntries = SortedTextCollection::kMaxEntries;
    using InsertResult = SortedTextCollection::InsertResult;

    explicit PackedCollection(int capacity = SortedTextCollection::kDefaultCapacity,
                              int growth = SortedTextCollection::kDefaultGrowth);
    // Takes the entries of a file in file order, as views into its bytes,
    // which the collection keeps alive. The caller has checked the order.
    // Works may come with the keys of their call numbers, one per entry.
    PackedCollection(int capacity, int growth, std::shared_ptr<const char[]> bytes,
                     std::vector<std::string_view> entries, SignaturKeys signaturKeys = {});
    PackedCollection(const PackedCollection&) = delete;
    PackedCollection& operator=(const PackedCollection&) = delete;

    // Inserts a copy in order; a text equal to an entry is discarded.
    InsertResult insert(std::string_view text);
    // Index of the entry comparing equal, found by bisection, or -1.
    int indexOf(std::string_view text) const;
    std::string_view at(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    void removeAt(int index);
    void removeAll();

    int count() const { return static_cast<int>(m_entries.size()); }
    int capacity() const { return m_history.capacity; }
    int growth() const { return m_history.growth; }
    bool empty() const { return m_entries.empty(); }

    // The keys of the works' call numbers as the reading of the file found
    // them, one per entry; empty when not known (always, once the collection
    // changed).
    const SignaturKeys& signaturKeys() const { return m_signaturKeys; }

    // Index of the first entry in order for which the test holds, or -1.
    int firstThat(const std::function<bool(std::string_view)>& test) const;
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    // A collection of copies of the entries, with the same capacity and growth.
    std::unique_ptr<PackedCollection> copy() const;
    // Appends a copy at the end, for texts known to come in order.
    void appendUnchecked(std::string_view text);
    // Merges texts that lie in `bytes` (kept alive with the collection) into
    // the order, without copying them: texts in ascending order, none equal to
    // an entry or to another. The capacity grows as inserting them one after
    // the other would make it.
    void mergeSorted(std::shared_ptr<const char[]> bytes,
                     const std::vector<std::string_view>& texts);

private:
    std::string_view own(std::string_view text);

    std::vector<std::string_view> m_entries;
    SignaturKeys m_signaturKeys; // empty, or one per entry
    // The texts inserted one by one, by the address of their first byte.
    std::unordered_map<const char*, std::unique_ptr<char[]>> m_owned;
    // The bytes of the file and of merged texts that entries lie in.
    std::vector<std::shared_ptr<const char[]>> m_buffers;
    CapacityHistory m_history;
};

} // namespace katalox
