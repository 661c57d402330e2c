#pragma once

#include "core/SignaturKey.h"
#include "core/SortedTextCollection.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace katalox {

// The sorted collection a library file holds, as the catalogue and the shelf
// list keep it: packed strings in ascending compareTextNoCase order, no two
// equal, with the capacity and growth the file records. Entries read from a
// file stay in the file's bytes (one shared buffer, no copy and no allocation
// each); texts inserted later are owned one by one. Entries never move in
// memory while they are in the collection, so a view of one stays valid
// until it is removed.
class PackedCollection : public SortedEntries<std::string_view> {
public:
    explicit PackedCollection(int capacity = kDefaultCapacity, int growth = kDefaultGrowth);
    // Takes the entries of a file in file order, as views into its bytes,
    // which the collection keeps alive. The caller has checked the order.
    // Works may come with the keys of their call numbers, one per entry.
    PackedCollection(int capacity, int growth, std::shared_ptr<const char[]> bytes,
                     std::vector<std::string_view> entries, SignaturKeys signaturKeys = {});
    PackedCollection(const PackedCollection&) = delete;
    PackedCollection& operator=(const PackedCollection&) = delete;

    // Inserts a copy in order; a text equal to an entry is discarded.
    InsertResult insert(std::string_view text);
    void removeAt(int index);
    void removeAll();

    // The keys of the works' call numbers as the reading of the file found
    // them, one per entry; empty when not known (always, once the collection
    // changed).
    const SignaturKeys& signaturKeys() const { return m_signaturKeys; }
    // Hands the keys over (to the call-number index, which keeps them up to
    // date from then on) instead of copying them; the collection has none
    // left.
    SignaturKeys takeSignaturKeys() { return std::exchange(m_signaturKeys, {}); }

    // A collection of copies of the entries, with the same capacity and growth.
    std::unique_ptr<PackedCollection> copy() const;
    // Appends a copy at the end, for texts known to come in order.
    void appendUnchecked(std::string_view text);
    // Merges texts that lie in `bytes` (kept alive with the collection) into
    // the order, without copying them: texts in ascending order, none equal to
    // an entry or to another. The capacity grows as inserting them one after
    // the other would make it.
    void mergeSorted(std::shared_ptr<const char[]> bytes, std::vector<std::string_view> texts);

private:
    std::string_view own(std::string_view text);

    SignaturKeys m_signaturKeys; // empty, or one per entry
    // The texts inserted one by one, by the address of their first byte.
    std::unordered_map<const char*, std::unique_ptr<char[]>> m_owned;
    // The bytes of the file and of merged texts that entries lie in.
    std::vector<std::shared_ptr<const char[]>> m_buffers;
};

} // namespace katalox
