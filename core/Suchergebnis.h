#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace katalox {

// The result of one search: the result lines in compareTextNoCase order and,
// at the same index, the catalogue position of the work behind each line.
// Unlike a sorted text collection it keeps lines that compare equal (two
// copies of one book are two found works). The two lists only change
// together, so they always have the same count. The texts of all lines lie in
// one buffer, so a result of thousands of lines costs a few allocations.
class Suchergebnis {
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kGrowth = 3;

    // Inserts the line at its place, after any lines equal to it, and the
    // position at the same index. Returns that index.
    int insert(std::string_view line, int position);
    // Inserts lines with the positions at the same index; the outcome is that
    // of inserting them one by one in the given order, only faster. The lines
    // lie back to back in `text`, line i ending where ends[i] says.
    void insertAll(std::string text, const std::vector<std::uint32_t>& ends,
                   const std::vector<std::int16_t>& positions);
    void insertAll(const std::vector<std::string>& lines, const std::vector<int>& positions);
    void clear();

    int count() const { return static_cast<int>(m_lines.size()); }
    bool empty() const { return m_lines.empty(); }
    int capacity() const { return m_capacity; }

    // The line at the index (the Kurzinformation of a found work); valid until
    // the result changes.
    std::string_view line(int index) const {
        const Line& l = m_lines[static_cast<std::size_t>(index)];
        return {m_text.data() + l.offset, l.length};
    }
    const std::vector<std::int16_t>& werkpositionen() const { return m_werkpositionen; }

private:
    // Where a line lies in the text (a result holds at most 16379 lines of
    // at most 123 bytes).
    struct Line {
        std::uint32_t offset;
        std::uint32_t length;
    };
    void growTo(int count);

    std::string m_text;
    std::vector<Line> m_lines;
    std::vector<std::int16_t> m_werkpositionen;
    int m_capacity = kInitialCapacity;
};

} // namespace katalox
