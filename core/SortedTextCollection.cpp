#include "core/SortedTextCollection.h"

#include "core/TextCompare.h"

#include <algorithm>

namespace katalox {

SortedTextCollection::SortedTextCollection(int capacity, int growth)
    : m_capacity(std::clamp(capacity, 0, kMaxEntries)), m_growth(growth) {
    m_entries.reserve(static_cast<std::size_t>(m_capacity));
}

void SortedTextCollection::growIfFull() {
    if (count() == m_capacity)
        m_capacity = std::min(m_capacity + std::max(m_growth, 1), kMaxEntries);
}

SortedTextCollection::InsertResult SortedTextCollection::insert(std::string text) {
    const auto pos = std::lower_bound(
        m_entries.begin(), m_entries.end(), text,
        [](const std::string& e, const std::string& t) { return compareTextNoCase(e, t) < 0; });
    const int index = static_cast<int>(pos - m_entries.begin());
    if (pos != m_entries.end() && compareTextNoCase(*pos, text) == 0)
        return {index, false};
    if (count() >= kMaxEntries)
        return {-1, false};
    growIfFull();
    m_entries.insert(pos, std::move(text));
    return {index, true};
}

int SortedTextCollection::indexOf(std::string_view text) const {
    const auto pos = std::lower_bound(
        m_entries.begin(), m_entries.end(), text,
        [](const std::string& e, std::string_view t) { return compareTextNoCase(e, t) < 0; });
    if (pos != m_entries.end() && compareTextNoCase(*pos, text) == 0)
        return static_cast<int>(pos - m_entries.begin());
    return -1;
}

void SortedTextCollection::removeAt(int index) {
    m_entries.erase(m_entries.begin() + index);
}

void SortedTextCollection::removeAll() {
    m_entries.clear();
}

int SortedTextCollection::firstThat(const std::function<bool(const std::string&)>& test) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (test(m_entries[i]))
            return static_cast<int>(i);
    return -1;
}

void SortedTextCollection::appendUnchecked(std::string text) {
    growIfFull();
    m_entries.push_back(std::move(text));
}

} // namespace katalox
