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
    // compareTextNoCase orders texts as a plain unsigned byte comparison of
    // their a-z folded copies does. Sort by the first sixteen folded bytes as
    // two numbers and only on a tie by the rest. The stable sort keeps equal
    // lines in the given order, as insert does.
    struct Item {
        std::uint64_t high;
        std::uint64_t low;
        std::size_t index;
    };
    std::vector<Item> order(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Lines hold no zero byte, so a short line's zero padding sorts it first.
        const auto byte = [&line](std::size_t k) -> std::uint64_t {
            if (k >= line.size())
                return 0;
            const auto c = static_cast<unsigned char>(line[k]);
            return c >= 'a' && c <= 'z' ? c - 0x20 : c;
        };
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            high = high << 8 | byte(k);
            low = low << 8 | byte(k + 8);
        }
        order[i] = {high, low, i};
    }
    const auto rest = [&lines](std::size_t i) {
        const std::string& line = lines[i];
        return std::string_view(line).substr(line.size() < 16 ? line.size() : 16);
    };
    std::stable_sort(order.begin(), order.end(), [&](const Item& a, const Item& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return compareTextNoCase(rest(a.index), rest(b.index)) < 0;
    });
    growTo(static_cast<int>(lines.size()));
    m_kurzinformationen.reserve(lines.size());
    m_werkpositionen.reserve(lines.size());
    for (const Item& item : order) {
        m_kurzinformationen.push_back(std::move(lines[item.index]));
        m_werkpositionen.push_back(static_cast<std::int16_t>(positions[item.index]));
    }
}

void Suchergebnis::clear() {
    m_kurzinformationen.clear();
    m_werkpositionen.clear();
    m_capacity = kInitialCapacity;
}

} // namespace katalox
