#include "Suchergebnis.h"

#include "TextCompare.h"

#include <algorithm>

namespace katalox {

int Suchergebnis::insert(std::string line, int position) {
    // The catalogue order nearly always gives the lines in order already, so
    // look at the end first before bisecting.
    auto pos = m_kurzinformationen.end();
    if (!m_kurzinformationen.empty() && compareTextNoCase(m_kurzinformationen.back(), line) > 0)
        pos = std::upper_bound(
            m_kurzinformationen.begin(), m_kurzinformationen.end(), line,
            [](const std::string& l, const std::string& e) { return compareTextNoCase(l, e) < 0; });
    const auto index = pos - m_kurzinformationen.begin();
    if (count() == m_capacity)
        m_capacity += kGrowth;
    m_kurzinformationen.insert(pos, std::move(line));
    m_werkpositionen.insert(m_werkpositionen.begin() + index, static_cast<std::int16_t>(position));
    return static_cast<int>(index);
}

void Suchergebnis::clear() {
    m_kurzinformationen.clear();
    m_werkpositionen.clear();
    m_capacity = kInitialCapacity;
}

} // namespace katalox
