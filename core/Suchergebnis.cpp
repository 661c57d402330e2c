/*
 * Keeps found lines in case-insensitive order with a catalogue position beside each; the line
 * texts are appended to one buffer and addressed by offset and length. insert places a line after
 * its equals. insertAll on an empty result takes the order from forEachInOrderNoCase and adopts
 * the caller's buffer; otherwise it inserts line by line.
 */
#include "core/Suchergebnis.h"

#include "core/TextCompare.h"

#include <algorithm>

namespace katalox {

// Raises the counter in steps of kGrowth until it reaches count, for example from 10 to 13 for a
// count of 11.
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
    // When the new line is not below the last one it is appended, which also puts it after an
    // equal last line.
    if (!m_lines.empty() && compareTextNoCase(textOf(m_lines.back()), line) > 0)
        pos = std::upper_bound(
            m_lines.begin(), m_lines.end(), line,
            [&](std::string_view l, const Line& e) { return compareTextNoCase(l, textOf(e)) < 0; });
    // Taken before the insert below, which invalidates pos.
    const auto index = pos - m_lines.begin();
    growTo(count() + 1);
    m_lines.insert(pos, Line{static_cast<std::uint32_t>(m_text.size()),
                             static_cast<std::uint32_t>(line.size())});
    m_text.append(line);
    m_werkpositionen.insert(m_werkpositionen.begin() + index, static_cast<std::int16_t>(position));
    return static_cast<int>(index);
}

void Suchergebnis::insertAll(std::string text, const std::vector<std::uint32_t>& ends,
                             const std::vector<std::int16_t>& positions) {
    const auto lineAt = [&](std::size_t i) {
        const std::uint32_t start = i == 0 ? 0 : ends[i - 1];
        return Line{start, ends[i] - start};
    };
    if (!m_lines.empty()) {
        for (std::size_t i = 0; i < ends.size(); ++i) {
            const Line l = lineAt(i);
            insert(std::string_view(text).substr(l.offset, l.length), positions[i]);
        }
        return;
    }
    growTo(static_cast<int>(ends.size()));
    m_lines.reserve(ends.size());
    m_werkpositionen.reserve(ends.size());
    forEachInOrderNoCase(
        ends.size(),
        [&](std::size_t i) {
            const Line l = lineAt(i);
            return std::string_view(text).substr(l.offset, l.length);
        },
        [&](std::size_t i) {
            m_lines.push_back(lineAt(i));
            m_werkpositionen.push_back(positions[i]);
        });
    // Moved only now, because the lambdas above read their lines from text.
    m_text = std::move(text);
}

void Suchergebnis::insertAll(const std::vector<std::string>& lines,
                             const std::vector<int>& positions) {
    std::string text;
    std::vector<std::uint32_t> ends;
    for (const std::string& line : lines) {
        text += line;
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    insertAll(std::move(text), ends, std::vector<std::int16_t>(positions.begin(), positions.end()));
}

void Suchergebnis::clear() {
    m_text.clear();
    m_lines.clear();
    m_werkpositionen.clear();
    m_capacity = kInitialCapacity;
}

} // namespace katalox
