/*
 * Finds works by call number through per-position keys (hash and shelf code) kept in step with the
 * works collection, and counts works per shelf code. Look-ups scan the hash array at first and
 * later switch to an open-addressed table of positions, which inserted and removing keep current
 * as entries shift. A matching hash is confirmed by comparing the texts without case.
 */
#include "core/SignaturIndex.h"

#include "core/TextCompare.h"
#include "core/WorkFields.h"
#include "core/WorkRecord.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace katalox {
namespace {

// Slots hold position + 1 in 16 bits, with 0 meaning free, so every position plus one must fit
// below 0xFFFF.
static_assert(SortedTextCollection::kMaxEntries < 0xFFFF, "a slot holds a position + 1");

// Look-ups after which the table is made. A scan of the keys costs about a
// tenth of making the table (sixteen keys compared at a time against a slot
// written per key), and a table look-up next to nothing.
constexpr int kScansBeforeTable = 8;

std::string_view signaturAt(const PackedCollection& works, std::size_t position) {
    return packedField(works.at(static_cast<int>(position)), WorkField::Signatur);
}

// Hands every position whose hash equals `hash` to `found`, ascending.
template <typename Found>
void forEachEqualHash(const std::vector<std::uint32_t>& hashes, std::uint32_t hash, Found&& found) {
    const std::uint32_t* h = hashes.data();
    const std::size_t n = hashes.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(hash));
    const auto equal = [h, wanted](std::size_t at) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + at)), wanted);
    };
    // Sixteen hashes are tested per round with four 4-lane compares, and they are checked one by
    // one only when some lane matched, so positions still come out ascending; the loop below takes
    // the rest.
    for (; i + 16 <= n; i += 16)
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(equal(i), equal(i + 4)),
                                           _mm_or_si128(equal(i + 8), equal(i + 12)))) != 0)
            for (std::size_t j = i; j < i + 16; ++j)
                if (h[j] == hash)
                    found(j);
#endif
    for (; i < n; ++i)
        if (h[i] == hash)
            found(i);
}

// Gives the smallest power of two, at least 16, that is no less than twice the entries, so the
// table is at most half full: 100 entries give 256 slots.
std::size_t slotsFor(std::size_t entries) {
    std::size_t slots = 16;
    while (slots < 2 * entries)
        slots *= 2;
    return slots;
}

} // namespace

SignaturIndex::SignaturIndex(const PackedCollection& works, SignaturKeys keys) {
    const auto count = static_cast<std::size_t>(works.count());
    if (keys.size() == count) {
        m_keys = std::move(keys);
    } else {
        m_keys.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_keys.push_back(signaturKey(signaturAt(works, i)));
    }
}

bool SignaturIndex::useTable() const {
    if (m_slots.empty()) {
        // The first eight look-ups scan the keys and are counted; the ninth builds the table, and
        // every later look-up uses it.
        if (m_scans < kScansBeforeTable) {
            ++m_scans;
            return false;
        }
        makeTable(slotsFor(m_keys.size()));
    }
    return true;
}

void SignaturIndex::makeTable(std::size_t slots) const {
    m_slots.assign(slots, 0);
    // The shift keeps the hash's top log2(slots) bits: 256 slots have 8 trailing zeros, giving a
    // shift of 24 and homes 0 to 255.
    m_homeShift = static_cast<unsigned>(32 - std::countr_zero(slots));
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        place(i);
}

void SignaturIndex::place(std::size_t position) const {
    std::size_t i = home(m_keys.hashes[position]);
    while (m_slots[i] != 0)
        i = (i + 1) & mask();
    m_slots[i] = static_cast<std::uint16_t>(position + 1);
}

void SignaturIndex::inserted(const PackedCollection& works, int position) {
    const auto at = static_cast<std::size_t>(position);
    const SignaturKey key = signaturKey(signaturAt(works, at));
    m_keys.hashes.insert(m_keys.hashes.begin() + position, key.hash);
    m_keys.codes.insert(m_keys.codes.begin() + position, key.code);
    if (!m_worksPerCode.empty())
        ++m_worksPerCode[key.code];
    if (m_slots.empty())
        return;
    // Positions at or after the inserted one move up by one, so every stored value greater than at
    // is raised before the new entry is placed.
    for (std::uint16_t& s : m_slots)
        s = static_cast<std::uint16_t>(s + (s > at ? 1 : 0));
    // Past half full, the table is rebuilt at twice the size from the keys, which already hold the
    // new entry.
    if (2 * m_keys.size() > m_slots.size())
        makeTable(m_slots.size() * 2);
    else
        place(at);
}

void SignaturIndex::removing(const PackedCollection&, int position) {
    const auto at = static_cast<std::size_t>(position);
    // Runs before the entry leaves the works, because both the count and the table search read the
    // key still stored at this position.
    if (!m_worksPerCode.empty())
        --m_worksPerCode[m_keys.codes[at]];
    if (!m_slots.empty())
        removeFromTable(at);
    m_keys.hashes.erase(m_keys.hashes.begin() + position);
    m_keys.codes.erase(m_keys.codes.begin() + position);
}

void SignaturIndex::removeFromTable(std::size_t at) {
    std::size_t i = home(m_keys.hashes[at]);
    while (m_slots[i] != at + 1) {
        if (m_slots[i] == 0)
            return; // cannot happen: every entry is in the index
        i = (i + 1) & mask();
    }
    // Linear probing: the slots after the freed one move back where that
    // keeps them reachable from their home slot.
    for (std::size_t j = i;;) {
        j = (j + 1) & mask();
        if (m_slots[j] == 0)
            break;
        const std::size_t h = home(m_keys.hashes[m_slots[j] - 1u]);
        // The entry at j stays when its home lies cyclically after the hole and no later than j.
        // Otherwise, probing from its home would meet the hole first, so the entry moves into the
        // hole and the hole moves to j.
        const bool between = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (!between) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = 0;
    // Positions after the removed one drop by one, matching the erase of its keys that follows.
    for (std::uint16_t& s : m_slots)
        s = static_cast<std::uint16_t>(s - (s > at + 1 ? 1 : 0));
}

template <typename Found>
void SignaturIndex::forEachWithSignatur(const PackedCollection& works, std::string_view key,
                                        Found&& found) const {
    // No work's Signatur is longer: a longer key equals none.
    if (key.size() > mostCharacters(WorkField::Signatur))
        return;
    const std::uint32_t hash = signaturKey(key).hash;
    const auto check = [&](std::size_t position) {
        if (compareTextNoCase(signaturAt(works, position), key) == 0)
            found(static_cast<int>(position));
    };
    if (!useTable()) {
        forEachEqualHash(m_keys.hashes, hash, check);
        return;
    }
    // Probing stops at the first free slot and visits matches in table order, not position order.
    for (std::size_t i = home(hash); m_slots[i] != 0; i = (i + 1) & mask()) {
        const std::size_t position = m_slots[i] - 1u;
        if (m_keys.hashes[position] == hash)
            check(position);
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
    if (code.size() > 2)
        return false;
    // Keeps one counter per possible 16-bit code, filled from the keys at the first question and
    // kept current by inserted and removing after that.
    if (m_worksPerCode.empty()) {
        m_worksPerCode.assign(std::size_t{0xFFFF} + 1, 0);
        for (const std::uint16_t c : m_keys.codes)
            ++m_worksPerCode[c];
    }
    return m_worksPerCode[signaturKey(code).code] != 0;
}

} // namespace katalox
