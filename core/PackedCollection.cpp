/*
 * Keeps a sorted text collection whose entries are views into shared file buffers or into copies
 * it owns one by one. Each copy is keyed by the address of its first byte, so removeAt frees
 * exactly the copy it drops. Each change that adds or removes entries clears the call-number keys,
 * which are valid only while they line up one per entry as read.
 */
#include "core/PackedCollection.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <iterator>

namespace katalox {

PackedCollection::PackedCollection(int capacity, int growth) : SortedEntries(capacity, growth) {}

PackedCollection::PackedCollection(int capacity, int growth, std::shared_ptr<const char[]> bytes,
                                   std::vector<std::string_view> entries, SignaturKeys signaturKeys)
    : SortedEntries(capacity, growth, std::move(entries)), m_buffers{std::move(bytes)} {
    // Keys whose count differs from the entries' count are dropped, leaving the collection with
    // none rather than with keys that are out of step.
    if (signaturKeys.size() == m_entries.size())
        m_signaturKeys = std::move(signaturKeys);
}

std::string_view PackedCollection::own(std::string_view text) {
    // One byte at least, so every owned text has an address of its own.
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::copy(text.begin(), text.end(), copy.get());
    const std::string_view owned(copy.get(), text.size());
    m_owned.emplace(copy.get(), std::move(copy));
    return owned;
}

PackedCollection::InsertResult PackedCollection::insert(std::string_view text) {
    m_signaturKeys.clear();
    return insertMade(text, [this, text] { return own(text); });
}

void PackedCollection::removeAt(int index) {
    m_signaturKeys.clear();
    // Erasing by the entry's data pointer frees an owned copy. For a view into a file buffer no
    // key matches, so nothing is freed and the buffer stays alive.
    m_owned.erase(at(index).data());
    SortedEntries::removeAt(index);
}

void PackedCollection::removeAll() {
    SortedEntries::removeAll();
    m_signaturKeys.clear();
    m_owned.clear();
    m_buffers.clear();
}

std::unique_ptr<PackedCollection> PackedCollection::copy() const {
    auto result = std::make_unique<PackedCollection>(capacity(), growth());
    // Every entry is copied into the new collection, so it shares no buffer with this one, and the
    // entries arrive already in order.
    for (const std::string_view text : m_entries)
        result->m_entries.push_back(result->own(text));
    return result;
}

void PackedCollection::appendUnchecked(std::string_view text) {
    m_signaturKeys.clear();
    append(own(text));
}

void PackedCollection::mergeSorted(std::shared_ptr<const char[]> bytes,
                                   std::vector<std::string_view> texts) {
    if (texts.empty())
        return;
    // growFor is called once per text with the count each single insert would see: three texts
    // merged into ten entries call it for 10, 11 and 12.
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_history.growFor(count() + static_cast<int>(i));
    if (m_entries.empty()) {
        // A new catalogue takes the texts' list itself: no second list beside it.
        m_entries = std::move(texts);
    } else {
        std::vector<std::string_view> merged;
        merged.reserve(m_entries.size() + texts.size());
        std::merge(m_entries.begin(), m_entries.end(), texts.begin(), texts.end(),
                   std::back_inserter(merged), [](std::string_view a, std::string_view b) {
                       return compareTextNoCase(a, b) < 0;
                   });
        m_entries = std::move(merged);
    }
    m_signaturKeys.clear();
    m_buffers.push_back(std::move(bytes));
}

} // namespace katalox
