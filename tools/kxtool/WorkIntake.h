#pragma once

#include "core/InputRules.h"
#include "core/Library.h"
#include "core/Signatur.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kxtool {

// The rules a work from outside passes before it is stored, the ones the
// catalogue window applies on "Einfügen": each field's characters and width,
// the required fields, the year range, and the call number (its form, its
// shelf, not in use) or else the next number of the named shelf. Every import
// (CSV, MARC 21, RIS, BibTeX) goes through it.
// Call numbers, each with the origin of the work that took it. A call number
// is its shelf code (letter case folded) and running number, one 32-bit key,
// so a full library's fit in 8-byte slots of one table.
class CallNumbersTaken {
public:
    // Adds the call number unless it is there; the origin it has, and whether
    // it is new.
    std::pair<int, bool> add(const katalox::SignaturParts& parts, int origin);
    void remove(const katalox::SignaturParts& parts);

private:
    struct Slot {
        std::uint32_t key = 0; // 0: empty; kRemoved: free again, but probed past
        int origin = 0;
    };
    static constexpr std::uint32_t kRemoved = 0xFFFFFFFFu; // the number is at most 32767
    static std::uint32_t keyOf(const katalox::SignaturParts& parts);
    // The slot holding the key, else the empty one where it would go.
    Slot& find(std::uint32_t key);

    std::vector<Slot> m_slots;
    std::size_t m_filled = 0; // slots not empty, removed ones included
};

class WorkIntake {
public:
    // The texts of one work in Windows-1252 as they came in; nothing for a
    // field the source does not give.
    struct Texts {
        std::array<std::optional<std::string>, katalox::kWorkFieldCount> fields;
        std::optional<std::string> shelf; // the shelf's name, Windows-1252
        bool faulty = false;              // a field was refused before: its checks are left out
        bool shelfFaulty = false;         // the shelf's text was refused before
    };
    // Where a refusal lies: a work field, the shelf, or the work as a whole.
    static constexpr int kShelf = katalox::kWorkFieldCount;
    static constexpr int kWhole = -1;
    using Report = std::function<void(int place, std::string reason)>;

    struct Options {
        // " on line " or " in record ": how a work that took a call number first
        // is named in "... is in use already on line 3".
        const char* originText = " on line ";
        // A refused work leaves the shelves and the call numbers in use as they
        // were (for importing the sound works only); otherwise its call number
        // still counts, so that later works are not reported for it as well.
        bool refusedTakeNothing = false;
    };

    // `shelves` (whose names and codes stay as they are) receives the raised
    // last numbers; `existing` holds the works of the library, if any. It is
    // asked for the call numbers in use and must not change meanwhile.
    WorkIntake(katalox::ShelfList& shelves, const katalox::Catalogue* existing, Options options);

    // The works taken, packed, side by side in one buffer: no work takes an
    // allocation of its own, and storing them copies none.
    struct Taken {
        std::string bytes;
        std::vector<std::size_t> ends; // where each work ends in bytes
    };

    // True when the work is taken, false after reporting every reason. A
    // taken work is packed into `into`, if given. `origin` is the line or
    // record number the work came from.
    bool take(const Texts& texts, int origin, const Report& report, Taken* into);

    // Makes the library's works `existing` (which may be the library's own)
    // with the taken ones as storing them one by one would put them, and its
    // shelves `shelves`. Returns the number of works added.
    static int store(katalox::Library& library, const katalox::ShelfList& shelves,
                     const katalox::PackedCollection* existing, Taken added);

private:
    // The last number of a shelf (LetzteNummer), and raising or restoring it.
    int lastNumber(const std::string& shelf);
    void setLastNumber(const std::string& shelf, int number);

    katalox::ShelfList& m_shelves;
    const katalox::Catalogue* m_existing;
    Options m_options;
    // Shelves by folded name and by code → name.
    std::unordered_map<std::string, std::string> m_shelfByName, m_shelfByCode;
    // Call numbers taken by the works taken so far: the origin of the work
    // that took each. The library's own are found in its catalogue.
    CallNumbersTaken m_inUse;
    // The last numbers of the shelves asked for, as m_shelves holds them:
    // reading one from the list unpacks every shelf before it.
    std::unordered_map<std::string, int> m_lastNumbers;
    int m_works = 0;
    bool m_fullReported = false;
};

// Shared by the imports' own checks and messages.
// The Windows-1252 text in quotes, as UTF-8.
std::string quoted(std::string_view cp1252);
std::string_view withoutBlanksAround(std::string_view text);
// "letters A-Z a-z Ä Ö Ü ä ö ü, the blank and & ( ) , - . / : ; ^ ` ´" and so on.
const char* describeSet(katalox::CharacterSet set);
// The first character of the text outside the set (a CR LF pair passes where
// line breaks are taken), or npos.
std::size_t firstRefused(std::string_view text, katalox::CharacterSet set, bool lineBreaks);

} // namespace kxtool
