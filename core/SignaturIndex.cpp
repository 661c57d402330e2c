#include "core/SignaturIndex.h"

#include "core/CaseFold.h"
#include "core/TextCompare.h"
#include "core/WorkFields.h"
#include "core/WorkRecord.h"

#include <algorithm>

namespace katalox {
namespace {

// Folded as compareTextNoCase folds, so that keys it finds equal hash equally.
std::uint32_t hashOf(std::string_view signatur) {
    std::uint64_t h = signatur.size();
    for (std::size_t at = 0; at < signatur.size(); at += 8)
        h = (h ^ detail::chunkAt(signatur, at)) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    return static_cast<std::uint32_t>(h >> 32);
}

// Codes of up to two characters each have a counter: one for the empty code,
// 256 for codes of one character, 65536 for codes of two.
constexpr std::size_t kCodeSlots = 1 + 256 + 65536;

std::size_t codeSlot(std::string_view code) {
    if (code.empty())
        return 0;
    if (code.size() == 1)
        return 1 + foldedByte(code[0]);
    return 257 + (std::size_t{foldedByte(code[0])} << 8) + foldedByte(code[1]);
}

// The Signatur of the work at `position`, where the file check found it if
// it did.
std::string_view signaturAt(const PackedCollection& works, int position) {
    const std::string_view entry = works.at(position);
    const std::size_t start = works.lastPieceStart(position);
    return start != 0 ? entry.substr(start) : packedField(entry, WorkField::Signatur);
}

std::size_t slotsFor(std::size_t entries) {
    std::size_t slots = 16;
    while (slots < 2 * entries)
        slots *= 2;
    return slots;
}

} // namespace

SignaturIndex::SignaturIndex(const PackedCollection& works)
    : m_slots(slotsFor(static_cast<std::size_t>(works.count()))), m_worksPerCode(kCodeSlots) {
    for (int i = 0; i < works.count(); ++i) {
        const std::string_view signatur = signaturAt(works, i);
        place(hashOf(signatur), static_cast<std::uint32_t>(i) + 1);
        countCode(signatur, 1);
    }
}

void SignaturIndex::place(std::uint32_t hash, std::uint32_t position) {
    if (2 * (m_used + 1) > m_slots.size()) {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& s : old)
            if (s.position != 0)
                place(s.hash, s.position);
    }
    std::size_t i = hash & mask();
    while (m_slots[i].position != 0)
        i = (i + 1) & mask();
    m_slots[i] = {hash, position};
    ++m_used;
}

void SignaturIndex::countCode(std::string_view signatur, int change) {
    std::uint16_t& count = m_worksPerCode[codeSlot(signatur.substr(0, 2))];
    count = static_cast<std::uint16_t>(count + change);
}

void SignaturIndex::inserted(const PackedCollection& works, int position) {
    const auto at = static_cast<std::uint32_t>(position) + 1;
    for (Slot& s : m_slots)
        s.position += s.position >= at ? 1 : 0;
    const std::string_view signatur = signaturAt(works, position);
    place(hashOf(signatur), at);
    countCode(signatur, 1);
}

void SignaturIndex::removing(const PackedCollection& works, int position) {
    const auto at = static_cast<std::uint32_t>(position) + 1;
    const std::string_view signatur = signaturAt(works, position);
    countCode(signatur, -1);
    std::size_t i = hashOf(signatur) & mask();
    while (m_slots[i].position != at) {
        if (m_slots[i].position == 0)
            return; // cannot happen: every entry is in the index
        i = (i + 1) & mask();
    }
    // Linear probing: the slots after the freed one move back where that
    // keeps them reachable from their home slot.
    for (std::size_t j = i;;) {
        j = (j + 1) & mask();
        if (m_slots[j].position == 0)
            break;
        const std::size_t home = m_slots[j].hash & mask();
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!between) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = {};
    --m_used;
    for (Slot& s : m_slots)
        s.position -= s.position > at ? 1 : 0;
}

template <typename Found>
void SignaturIndex::forEachWithSignatur(const PackedCollection& works, std::string_view key,
                                        Found&& found) const {
    // No work's Signatur is longer: a longer key equals none.
    if (key.size() > mostCharacters(WorkField::Signatur))
        return;
    const std::uint32_t hash = hashOf(key);
    for (std::size_t i = hash & mask(); m_slots[i].position != 0; i = (i + 1) & mask()) {
        const Slot& s = m_slots[i];
        const int position = static_cast<int>(s.position) - 1;
        if (s.hash == hash && compareTextNoCase(signaturAt(works, position), key) == 0)
            found(position);
    }
}

int SignaturIndex::firstWithSignatur(const PackedCollection& works, std::string_view key) const {
    int first = -1;
    forEachWithSignatur(works, key, [&first](int position) {
        if (first < 0 || position < first)
            first = position;
    });
    return first;
}

std::vector<int> SignaturIndex::allWithSignatur(const PackedCollection& works,
                                                std::string_view key) const {
    std::vector<int> positions;
    forEachWithSignatur(works, key, [&positions](int position) { positions.push_back(position); });
    std::sort(positions.begin(), positions.end());
    return positions;
}

bool SignaturIndex::anyOnShelf(std::string_view code) const {
    return code.size() <= 2 && m_worksPerCode[codeSlot(code)] != 0;
}

} // namespace katalox
