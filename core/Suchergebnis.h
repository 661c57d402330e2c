#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace katalox {

// The result of one search: the result lines in compareTextNoCase order and,
// at the same index, the catalogue position of the work behind each line.
// Unlike a sorted text collection it keeps lines that compare equal (two
// copies of one book are two found works). The two lists only change
// together, so they always have the same count.
class Suchergebnis {
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kGrowth = 3;

    // Inserts the line at its place, after any lines equal to it, and the
    // position at the same index. Returns that index.
    int insert(std::string line, int position);
    // Inserts the lines with the positions at the same index; the outcome is
    // that of inserting them one by one in the given order, only faster.
    void insertAll(std::vector<std::string> lines, const std::vector<int>& positions);
    void clear();

    int count() const { return static_cast<int>(m_kurzinformationen.size()); }
    bool empty() const { return m_kurzinformationen.empty(); }
    int capacity() const { return m_capacity; }

    const std::vector<std::string>& Kurzinformationen() const { return m_kurzinformationen; }
    const std::vector<std::int16_t>& Werkpositionen() const { return m_werkpositionen; }

private:
    void growTo(int count);

    std::vector<std::string> m_kurzinformationen;
    std::vector<std::int16_t> m_werkpositionen;
    int m_capacity = kInitialCapacity;
};

} // namespace katalox
