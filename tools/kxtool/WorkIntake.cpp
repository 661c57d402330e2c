/*
 * Checks works arriving from an import against the catalogue's input rules and packs the ones that
 * pass. WorkIntake::take checks each field's characters and width, then the year and the required
 * fields, then the shelf and the call number, and reports every reason through the Report
 * callback. It records the call numbers taken during this run in a CallNumbersTaken table and
 * raises shelves' last numbers in the ShelfList. With refusedTakeNothing, both are undone for a
 * refused work. Works that pass are packed one after another into a Taken buffer, which the static
 * store merges into a Library along with the shelves.
 */
#include "tools/kxtool/WorkIntake.h"

#include "tools/kxtool/Windows1252Text.h"

#include "core/CaseFold.h"
#include "core/Signatur.h"
#include "core/TextCompare.h"
#include "core/Windows1252Table.h"

#include <algorithm>
#include <array>
#include <memory>

namespace kxtool {

using namespace katalox;

std::string quoted(std::string_view cp1252) {
    return "\"" + printable1252(cp1252) + "\"";
}

// Trims only the blank (0x20), not tabs; an empty or all-blank text gives an empty view.
std::string_view withoutBlanksAround(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const char* describeSet(CharacterSet set) {
    switch (set) {
    case CharacterSet::Letters:
        return "letters A-Z a-z \xC3\x84 \xC3\x96 \xC3\x9C \xC3\xA4 \xC3\xB6 \xC3\xBC, the blank "
               "and & ( ) , - . / : ; ^ ` \xC2\xB4";
    case CharacterSet::Digits:
        return "the digits 0-9";
    case CharacterSet::ShelfName:
        return "letters, the blank and - ^ ` \xC2\xB4";
    case CharacterSet::AnyText:
        break;
    }
    return "text without control characters";
}

std::size_t firstRefused(std::string_view text, CharacterSet set, bool lineBreaks) {
    // The sets as tables, made once: every character of every field is checked.
    static const auto kTables = [] {
        std::array<std::array<bool, 256>, 4> tables{};
        for (const CharacterSet s : {CharacterSet::Letters, CharacterSet::Digits,
                                     CharacterSet::ShelfName, CharacterSet::AnyText})
            for (int c = 0; c < 256; ++c)
                tables[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] =
                    inCharacterSet(s, static_cast<unsigned char>(c));
        return tables;
    }();
    const auto index = static_cast<std::size_t>(set);
    const bool* allowed = index < kTables.size() ? kTables[index].data() : nullptr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (allowed ? allowed[c] : inCharacterSet(set, c))
            continue;
        // Where line breaks are allowed, only a CR followed by LF passes, skipped as a pair. A
        // lone CR or LF is refused unless the set itself takes it.
        if (lineBreaks && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        return i;
    }
    return std::string_view::npos;
}

namespace {

// Line breaks as the library files hold them: CR LF for CR LF, a lone CR or LF.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Turns each CR LF, lone CR or lone LF into one CR LF: "a\nb" gives "a\r\nb" and "\r\r" gives
    // two pairs. After this, firstRefused only ever sees pairs.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

} // namespace

std::uint32_t CallNumbersTaken::keyOf(const SignaturParts& parts) {
    const auto letter = [&parts](std::size_t i) -> std::uint32_t {
        return i < parts.code.size() ? foldedByte(parts.code[i]) : 0;
    };
    // The first two folded code letters fill the top two bytes and the running number fills the
    // low 16 bits; a missing letter counts as 0. So letters x and y with number 12 give x<<24 |
    // y<<16 | 12.
    return letter(0) << 24 | letter(1) << 16 | static_cast<std::uint32_t>(parts.number & 0xFFFF);
}

CallNumbersTaken::Slot& CallNumbersTaken::find(std::uint32_t key) {
    // Fibonacci hashing: the high bits of the product pick the slot.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    // Remembers the first removed slot it meets, so an absent key goes there rather than into the
    // empty slot that ends the probe. The table must not be empty; add grows it before the first
    // call.
    Slot* free = nullptr;
    for (;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.key == key)
            return slot;
        if (slot.key == kRemoved && !free)
            free = &slot;
        // The probe ends here at the latest, because add keeps the table at most half full,
        // counting removed slots as filled.
        if (slot.key == 0)
            return free ? *free : slot;
    }
}

std::pair<int, bool> CallNumbersTaken::add(const SignaturParts& parts, int origin) {
    // At most half full, so a probe soon meets an empty slot.
    if (2 * (m_filled + 1) > m_slots.size()) {
        // The table starts at 64 slots and doubles. For example, with 64 slots and 32 filled, 2*33
        // > 64 grows it to 128. Only live keys are reinserted, so removed markers disappear and
        // m_filled is counted anew.
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        m_filled = 0;
        for (const Slot& s : old)
            if (s.key != 0 && s.key != kRemoved) {
                find(s.key) = s;
                ++m_filled;
            }
    }
    const std::uint32_t key = keyOf(parts);
    Slot& slot = find(key);
    if (slot.key == key)
        return {slot.origin, false};
    // A reused removed slot was counted already; only an empty slot adds to m_filled.
    m_filled += slot.key == 0;
    slot = {key, origin};
    return {origin, true};
}

void CallNumbersTaken::remove(const SignaturParts& parts) {
    if (m_slots.empty())
        return;
    const std::uint32_t key = keyOf(parts);
    // The slot is marked removed rather than emptied, so keys that probed past it are still found;
    // m_filled keeps counting it until the next growth.
    if (Slot& slot = find(key); slot.key == key)
        slot.key = kRemoved;
}

WorkIntake::WorkIntake(ShelfList& shelves, const Catalogue* existing, Options options)
    : m_shelves(shelves), m_existing(existing && existing->exists() ? existing : nullptr),
      m_options(options) {
    // Where shelves share a name or a code, emplace keeps the first one listed.
    if (const PackedCollection* list = shelves.collection()) {
        ShelfRecord r;
        for (const std::string_view entry : *list) {
            unpackShelf(entry, r);
            m_shelfByName.emplace(foldedCase(r.Name), r.Name);
            m_shelfByCode.emplace(r.Kurzbezeichnung, r.Name);
        }
    }
    // The count starts at the library's own works, so kMaxWorks limits the whole library, not just
    // this import.
    if (m_existing)
        m_works = m_existing->cataloguePosition().count;
}

bool WorkIntake::take(const Texts& texts, int origin, const Report& report, Taken* into) {
    // The count is raised first and lowered again when over the limit. Once full, every further
    // work is refused, but the limit is reported only once.
    if (++m_works > Catalogue::kMaxWorks) {
        if (!m_fullReported)
            report(kWhole, "the library would hold more than " +
                               std::to_string(Catalogue::kMaxWorks) + " works");
        m_fullReported = true;
        --m_works;
        return false;
    }
    // A work that was already faulty at its source is refused, whatever the checks below find.
    bool refused = texts.faulty;
    const auto refuse = [&](int place, std::string reason) {
        report(place, std::move(reason));
        refused = true;
    };

    WorkRecord work;
    work.clear();
    bool fieldsOk = !texts.faulty;
    std::string signatur;
    for (int k = 0; k < kWorkFieldCount; ++k) {
        const WorkField f = static_cast<WorkField>(k);
        const std::optional<std::string>& given = texts.fields[static_cast<std::size_t>(k)];
        if (!given)
            continue;
        if (f == WorkField::Signatur) {
            // The call number is set aside here and checked further down, once the shelf is known.
            signatur = withoutBlanksAround(*given);
            continue;
        }
        std::string lineBroken;
        std::string_view value = *given;
        // Line breaks become CR LF before trimming and checking, so the width below counts each
        // break as two bytes.
        if (holdsLineBreaks(f)) {
            lineBroken = withCrLf(value);
            value = lineBroken;
        }
        if (isTrimmedField(f))
            value = withoutBlanksAround(value);
        const CharacterSet set = characterSetOf(f);
        if (const std::size_t bad = firstRefused(value, set, holdsLineBreaks(f));
            bad != std::string_view::npos) {
            refuse(k, "the character " +
                          describeCharacter(unicodeOf(static_cast<unsigned char>(value[bad]))) +
                          " is not allowed; " + fieldName(f) + " takes " + describeSet(set) +
                          (holdsLineBreaks(f) ? " and line breaks" : ""));
            fieldsOk = false;
            continue;
        }
        const std::size_t most = mostCharacters(f);
        if (value.size() > most) {
            refuse(k, std::to_string(value.size()) + " characters" +
                          (holdsLineBreaks(f) ? " (a line break counts two)" : "") + ", at most " +
                          std::to_string(most));
            fieldsOk = false;
            continue;
        }
        setField(work, f, value);
    }
    // The year and the required fields are judged only when every field passed, so a refused field
    // is not reported again as missing.
    if (fieldsOk) {
        // The fields that the window trims were taken without blanks around.
        const std::string_view jahr = fieldText(work, WorkField::Jahr);
        const bool yearOk = isYearInRange(jahr);
        if (!yearOk)
            refuse(static_cast<int>(WorkField::Jahr),
                   (jahr.empty() ? std::string("empty") : "the year " + std::string(jahr)) +
                       "; a work needs a year from " + std::to_string(kYearMin) + " to " +
                       std::to_string(kYearMax));
        for (WorkField f : missingFields(work)) {
            if (f == WorkField::Jahr && !yearOk)
                continue; // reported above
            refuse(static_cast<int>(f), f == WorkField::Jahr ? "a year needs at least 4 digits"
                                                             : "required: needs a letter or digit");
        }
    }

    // The shelf named, if any.
    std::optional<std::string> shelfName;
    if (texts.shelf && !texts.shelf->empty()) {
        const auto it = m_shelfByName.find(foldedCase(*texts.shelf));
        if (it == m_shelfByName.end())
            refuse(kShelf, "the library has no shelf " + quoted(*texts.shelf));
        else
            shelfName = it->second;
    }
    // This is false when the shelf text was refused before or names no shelf. In that case a work
    // without a call number is not reported a second time for lacking its shelf.
    const bool shelfOk = !texts.shelfFaulty && (!texts.shelf || texts.shelf->empty() || shelfName);

    // What the work changes, to be undone when it is refused and takes nothing.
    std::optional<SignaturParts> taken;
    std::optional<std::pair<std::string, int>> oldNumber;
    constexpr int kSignatur = static_cast<int>(WorkField::Signatur);
    if (!signatur.empty()) {
        const std::string formed = formSignatur(signatur);
        const std::optional<SignaturParts> parts = parseSignatur(formed);
        const auto shelf = parts ? m_shelfByCode.find(parts->code) : m_shelfByCode.end();
        // The checks run in order and stop at the first that fails: the form, a known shelf code,
        // agreement with the named shelf, the library's existing works, then the works taken
        // earlier in this run. That last check also records the number in m_inUse.
        if (!parts) {
            refuse(kSignatur, quoted(signatur) +
                                  " is not a call number: two letters, \"-\" and a number from 1 "
                                  "to " +
                                  std::to_string(kMaxRunningNumber) + " without leading zeros");
        } else if (shelf == m_shelfByCode.end()) {
            refuse(kSignatur, "no shelf has the code " + quoted(parts->code));
        } else if (shelfName && *shelfName != shelf->second) {
            refuse(kSignatur, quoted(formed) + " is not on the shelf " + quoted(*shelfName) +
                                  " but on " + quoted(shelf->second));
        } else if (m_existing && !m_existing->worksWithSignatur(formed).empty()) {
            refuse(kSignatur, quoted(formed) + " is in use already in the library");
        } else if (const auto [first, fresh] = m_inUse.add(*parts, origin); !fresh) {
            refuse(kSignatur, quoted(formed) + " is in use already" + m_options.originText +
                                  std::to_string(first));
        } else {
            taken = parts;
            setField(work, WorkField::Signatur, formed);
            // A given number above the shelf's last number raises it, and the old value is kept
            // for undoing. For example, last 7 with number 12 sets it to 12.
            const int last = lastNumber(shelf->second);
            if (last < parts->number) {
                oldNumber.emplace(shelf->second, last);
                setLastNumber(shelf->second, parts->number);
            }
        }
    } else if (!shelfName) {
        if (shelfOk)
            refuse(kShelf, "a work without a call number needs its shelf");
    } else if (refused && m_options.refusedTakeNothing) {
        // A refused work takes no number of its shelf.
    } else if (const int last = lastNumber(*shelfName);
               const std::optional<std::string> given =
                   assignSignatur(work, *shelfName, m_shelves)) {
        // assignSignatur changed the shelf's last number in m_shelves, so the cached value is
        // dropped. `last`, which was read before that call, is kept for undoing.
        m_lastNumbers.erase(*shelfName); // raised by the number given
        oldNumber.emplace(*shelfName, last);
        taken = parseSignatur(*given);
        if (taken) // always: the number given has the form of a call number
            m_inUse.add(*taken, origin);
    } else {
        refuse(kShelf, "the shelf " + quoted(*shelfName) +
                           " has no more call numbers (the last is " +
                           std::to_string(kMaxRunningNumber) + ")");
    }
    if (!refused) {
        if (into) {
            appendPackedWork(work, into->bytes);
            // ends holds each work's end offset. In an empty buffer the first work spans 0 to
            // ends[0], and each later work starts where the previous one ended.
            into->ends.push_back(into->bytes.size());
        }
        return true;
    }
    // Without this option, a refused work still counts toward kMaxWorks and its call number stays
    // taken, so later works using that number are reported too.
    if (m_options.refusedTakeNothing) {
        if (taken)
            m_inUse.remove(*taken);
        if (oldNumber)
            setLastNumber(oldNumber->first, oldNumber->second);
        --m_works;
    }
    return false;
}

int WorkIntake::lastNumber(const std::string& shelf) {
    // A shelf's number is read from the list once and then served from the cache until
    // setLastNumber drops it.
    const auto [it, fresh] = m_lastNumbers.try_emplace(shelf, 0);
    if (fresh) // cannot fail: the name comes from the list itself
        it->second = m_shelves.takeShelfCode(shelf).number;
    return it->second;
}

void WorkIntake::setLastNumber(const std::string& shelf, int number) {
    // The result of setShelfNumber is discarded. Dropping the cache entry makes the next
    // lastNumber read the list again.
    static_cast<void>(m_shelves.setShelfNumber(number, shelf));
    m_lastNumbers.erase(shelf); // read again from the list when next asked
}

int WorkIntake::store(Library& library, const ShelfList& shelves, const PackedCollection* existing,
                      Taken added) {
    // Makes the catalogue a copy of `existing` unless that is already the library's own
    // collection; when there are no existing works, it starts empty.
    if (existing != library.catalogue.collection())
        library.catalogue.adopt(existing ? existing->copy() : std::make_unique<PackedCollection>());
    // The taken works go into the library's collection in the buffer they
    // were packed into: the works already there are neither copied nor moved.
    const auto holder = std::make_shared<const std::string>(std::move(added.bytes));
    const auto text = [&holder, &ends = added.ends](std::size_t i) {
        // Work i runs from the end of work i-1 to ends[i]; with ends {10, 25}, work 1 is bytes 10
        // to 25.
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(holder->data() + begin, ends[i] - begin);
    };
    // In order, the capacity growing by the growth each time it is full: as
    // storing them one after the other would put them.
    std::vector<std::string_view> sorted;
    sorted.reserve(added.ends.size());
    forEachInOrderNoCase(added.ends.size(), text,
                         [&](std::size_t i) { sorted.push_back(text(i)); });
    library.catalogue.mergeWorks(std::shared_ptr<const char[]>(holder, holder->data()),
                                 std::move(sorted));
    // The library's shelves become a copy of the collection held by `shelves`.
    library.shelves.adopt(shelves.collection()->copy());
    return static_cast<int>(added.ends.size());
}

} // namespace kxtool
