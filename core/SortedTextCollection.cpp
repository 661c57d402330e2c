#include "core/SortedTextCollection.h"

#include "core/TextCompare.h"

#include <algorithm>

namespace katalox {

CapacityHistory::CapacityHistory(int initial, int growthStep)
    : capacity(std::clamp(initial, 0, SortedTextCollection::kMaxEntries)), growth(growthStep) {}

void CapacityHistory::growFor(int count) {
    if (count == capacity)
        capacity = std::min(capacity + std::max(growth, 1), SortedTextCollection::kMaxEntries);
}

SortedTextCollection::SortedTextCollection(int capacity, int growth)
    : SortedEntries(capacity, growth) {}

SortedTextCollection::InsertResult SortedTextCollection::insert(std::string text) {
    return insertMade(text, [&text] { return std::move(text); });
}

void SortedTextCollection::insertAll(const std::vector<std::string_view>& texts) {
    if (!m_entries.empty()) {
        for (const std::string_view text : texts)
            insert(std::string(text));
        return;
    }
    // Sorted with equal texts in their given order, the first of each run of
    // equals is the one a one-by-one insertion keeps.
    const std::vector<std::size_t> order = orderNoCase(texts);
    std::vector<std::size_t> kept;
    for (const std::size_t i : order)
        if (kept.empty() || compareTextNoCase(texts[kept.back()], texts[i]) != 0)
            kept.push_back(i);
    // Once full, a one-by-one insertion takes no more: the first distinct
    // texts in the given order stay.
    if (kept.size() > static_cast<std::size_t>(kMaxEntries)) {
        std::vector<std::size_t> byArrival = kept;
        std::nth_element(byArrival.begin(), byArrival.begin() + kMaxEntries - 1, byArrival.end());
        const std::size_t last = byArrival[static_cast<std::size_t>(kMaxEntries) - 1];
        kept.erase(
            std::remove_if(kept.begin(), kept.end(), [last](std::size_t i) { return i > last; }),
            kept.end());
    }
    m_entries.reserve(kept.size());
    for (const std::size_t i : kept)
        append(std::string(texts[i]));
}

} // namespace katalox
