#include "core/Suchergebnis.h"

#include "core/TextCompare.h"

#include <algorithm>

namespace katalox {

void Suchergebnis::growTo(int count) {
    while (count > m_capacity)
        m_capacity += kGrowth;
}

int Suchergebnis::insert(std::string_view line, int position) {
    const auto textOf = [this](const Line& l) {
        return std::string_view(m_text.data() + l.offset, l.length);
    };
    // The catalogue order nearly always gives the lines in order already, so
    // look at the end first before bisecting.
    auto pos = m_lines.end();
    if (!m_lines.empty() && compareTextNoCase(textOf(m_lines.back()), line) > 0)
        pos = std::upper_bound(
            m_lines.begin(), m_lines.end(), line,
            [&](std::string_view l, const Line& e) { return compareTextNoCase(l, textOf(e)) < 0; });
    const auto index = pos - m_lines.begin();
    growTo(count() + 1);
    m_lines.insert(pos, Line{m_text.size(), line.size()});
    m_text.append(line);
    m_werkpositionen.insert(m_werkpositionen.begin() + index, static_cast<std::int16_t>(position));
    return static_cast<int>(index);
}

void Suchergebnis::insertAll(std::string text, const std::vector<std::size_t>& ends,
                             const std::vector<int>& positions) {
    std::vector<std::string_view> lines;
    lines.reserve(ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        lines.emplace_back(text.data() + start, end - start);
        start = end;
    }
    if (!m_lines.empty()) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            insert(lines[i], positions[i]);
        return;
    }
    const std::vector<std::size_t> order = orderNoCase(lines);
    growTo(static_cast<int>(lines.size()));
    m_lines.reserve(lines.size());
    m_werkpositionen.reserve(lines.size());
    for (const std::size_t i : order) {
        m_lines.push_back(
            Line{static_cast<std::size_t>(lines[i].data() - text.data()), lines[i].size()});
        m_werkpositionen.push_back(static_cast<std::int16_t>(positions[i]));
    }
    m_text = std::move(text);
}

void Suchergebnis::insertAll(const std::vector<std::string>& lines,
                             const std::vector<int>& positions) {
    std::string text;
    std::vector<std::size_t> ends;
    for (const std::string& line : lines) {
        text += line;
        ends.push_back(text.size());
    }
    insertAll(std::move(text), ends, positions);
}

void Suchergebnis::clear() {
    m_text.clear();
    m_lines.clear();
    m_werkpositionen.clear();
    m_capacity = kInitialCapacity;
}

} // namespace katalox
