#include "core/Suchergebnis.h"

#include "core/TextCompare.h"

#include <algorithm>
#include <string_view>

namespace katalox {

void Suchergebnis::growTo(int count) {
    while (count > m_capacity)
        m_capacity += kGrowth;
}

int Suchergebnis::insert(std::string line, int position) {
    // The catalogue order nearly always gives the lines in order already, so
    // look at the end first before bisecting.
    auto pos = m_kurzinformationen.end();
    if (!m_kurzinformationen.empty() && compareTextNoCase(m_kurzinformationen.back(), line) > 0)
        pos = std::upper_bound(
            m_kurzinformationen.begin(), m_kurzinformationen.end(), line,
            [](const std::string& l, const std::string& e) { return compareTextNoCase(l, e) < 0; });
    const auto index = pos - m_kurzinformationen.begin();
    growTo(count() + 1);
    m_kurzinformationen.insert(pos, std::move(line));
    m_werkpositionen.insert(m_werkpositionen.begin() + index, static_cast<std::int16_t>(position));
    return static_cast<int>(index);
}

void Suchergebnis::insertAll(std::vector<std::string> lines, const std::vector<int>& positions) {
    if (!m_kurzinformationen.empty()) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            insert(std::move(lines[i]), positions[i]);
        return;
    }
    const std::vector<std::size_t> order =
        orderNoCase(std::vector<std::string_view>(lines.begin(), lines.end()));
    growTo(static_cast<int>(lines.size()));
    m_kurzinformationen.reserve(lines.size());
    m_werkpositionen.reserve(lines.size());
    for (const std::size_t i : order) {
        m_kurzinformationen.push_back(std::move(lines[i]));
        m_werkpositionen.push_back(static_cast<std::int16_t>(positions[i]));
    }
}

void Suchergebnis::clear() {
    m_kurzinformationen.clear();
    m_werkpositionen.clear();
    m_capacity = kInitialCapacity;
}

} // namespace katalox
