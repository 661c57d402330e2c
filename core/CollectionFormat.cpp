/*
 * Writes a sorted text collection as bytes and reads such bytes back with checks. The layout is
 * little-endian 16-bit words: a type number, count, capacity and growth, then per entry a length
 * word and its bytes, then one byte that must be 0. A missing collection is a lone 0 word.
 * readCollection fills a CollectionImage whose entries are views into the given bytes, so those
 * bytes must outlive it. buildCollection then copies the views into a new collection, and
 * checkEntry tests each entry's fields against the widths of works or shelves.
 */
#include "CollectionFormat.h"

#include "TextCompare.h"
#include "WorkRecord.h"

#include <algorithm>
#include <cstring>

namespace katalox {
namespace {

constexpr std::size_t kShelfFieldWidths[3] = {31, 3, 8};
constexpr const char* kShelfFieldNames[3] = {"Name", "Kurzbezeichnung", "LetzteNummer"};
// Longest shelf entry: name 30, code 2 and number 7 characters plus two separators, 41 in all.
constexpr std::size_t kMaxShelfEntryLength = 30 + 2 + 7 + 2;

// Low byte first; the value is cut to 16 bits, so -1 is written as 0xFFFF.
void putU16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

unsigned getU16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

// Reads the word as signed, so 0xFFFF becomes -1 and a negative count is caught by readCollection.
int getI16(std::string_view bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getU16(bytes, at)));
}

std::string entryLabel(int index) {
    return "entry " + std::to_string(index + 1);
}

// Checks one entry's fields; reports and returns false on the first fault.
bool checkEntry(std::string_view entry, CollectionKind kind, int index,
                const ProblemSink& problem) {
    const auto fail = [&](const std::string& what) {
        if (problem)
            problem(entryLabel(index) + ": " + what);
        return false;
    };
    if (entry.empty())
        return fail("empty");
    if (entry.size() > maxEntryLength(kind))
        return fail(std::to_string(entry.size()) + " bytes, longer than a packed " +
                    (kind == CollectionKind::Works ? "work (593)" : "shelf (41)"));
    if (std::memchr(entry.data(), 0, entry.size()))
        return fail("contains a zero byte");

    const int fields = kind == CollectionKind::Works ? kWorkFieldCount : 3;
    // k counts the separators seen; fields past the expected number are not measured but still
    // counted, so the final test catches them.
    int k = 0;
    std::size_t start = 0;
    for (;; ++k) {
        const void* sep = std::memchr(entry.data() + start, kFieldSeparator, entry.size() - start);
        const std::size_t end =
            sep ? static_cast<std::size_t>(static_cast<const char*>(sep) - entry.data())
                : entry.size();
        if (k < fields) {
            const std::size_t width = kind == CollectionKind::Works
                                          ? fieldWidth(static_cast<WorkField>(k))
                                          : kShelfFieldWidths[k];
            const char* name = kind == CollectionKind::Works ? fieldName(static_cast<WorkField>(k))
                                                             : kShelfFieldNames[k];
            const std::string_view piece = entry.substr(start, end - start);
            // A field may hold width - 1 characters: Jahr, 6 wide, takes at most 5.
            if (piece.size() > width - 1)
                return fail(std::string("field ") + name + " longer than " +
                            std::to_string(width - 1) + " characters");
            // The shelf's last number must be 1 to 7 ASCII digits; an empty one fails.
            if (kind == CollectionKind::Shelves && k == 2 &&
                (piece.empty() || !std::all_of(piece.begin(), piece.end(),
                                               [](char c) { return c >= '0' && c <= '9'; })))
                return fail("LetzteNummer \"" + std::string(piece) +
                            "\" is not a number of 1 to 7 digits");
        }
        if (!sep)
            break;
        start = end + 1;
    }
    // A work with 13 separators ends with k = 13, giving the 14 fields required.
    if (k + 1 != fields)
        return fail(std::to_string(k + 1) + " fields instead of " + std::to_string(fields));
    return true;
}

} // namespace

std::size_t maxEntryLength(CollectionKind kind) {
    return kind == CollectionKind::Works ? kMaxPackedWorkLength : kMaxShelfEntryLength;
}

std::size_t maxFileSize(CollectionKind kind) {
    // 8 header bytes, then each entry's length word and longest text, then the trailing byte.
    return 8 + static_cast<std::size_t>(kMaxFileEntries) * (2 + maxEntryLength(kind)) + 1;
}

std::string writeCollection(const SortedTextCollection* collection) {
    std::string out;
    // No collection is written as a single 0 word, which readCollection accepts as an absent
    // collection.
    if (!collection) {
        putU16(out, 0);
        return out;
    }
    // The 8 header bytes and the trailing byte, plus each entry's length word and text.
    std::size_t size = 9;
    for (const std::string& e : *collection)
        size += 2 + e.size();
    out.reserve(size);
    putU16(out, kStreamTypeNumber);
    putU16(out, collection->count());
    putU16(out, collection->capacity());
    putU16(out, collection->growth());
    for (const std::string& e : *collection) {
        putU16(out, static_cast<int>(e.size()));
        out.append(e);
    }
    out.push_back('\0');
    return out;
}

bool readCollection(std::string_view bytes, CollectionKind kind, CollectionImage& image,
                    const ProblemSink& problem, bool allProblems) {
    // On a false return the image keeps whatever was read up to the fault.
    image = CollectionImage{};
    const auto report = [&](const std::string& what) {
        if (problem)
            problem(what);
    };
    if (bytes.size() < 2) {
        report("too short for a library file (" + std::to_string(bytes.size()) + " bytes)");
        return false;
    }
    const unsigned type = getU16(bytes, 0);
    if (type == 0) {
        if (bytes.size() != 2) {
            report(std::to_string(bytes.size() - 2) + " bytes after the end");
            return false;
        }
        return true;
    }
    if (type != kStreamTypeNumber) {
        report("not a library file (type number " + std::to_string(type) + ", not 1000)");
        return false;
    }
    if (bytes.size() < 8) {
        report("ends inside its header");
        return false;
    }
    image.present = true;
    image.count = getI16(bytes, 2);
    image.capacity = getI16(bytes, 4);
    image.growth = getI16(bytes, 6);
    if (image.count < 0 || image.count > kMaxFileEntries) {
        report("count " + std::to_string(image.count) + " outside 0 to 16379");
        return false;
    }
    image.entries.reserve(static_cast<std::size_t>(image.count));

    bool sound = true;
    std::size_t at = 8;
    for (int i = 0; i < image.count; ++i) {
        // at never passes the end, so these subtractions give the bytes left without wrapping.
        if (bytes.size() - at < 2) {
            report("ends before " + entryLabel(i) + " of " + std::to_string(image.count));
            return false;
        }
        const std::size_t length = getU16(bytes, at);
        at += 2;
        if (bytes.size() - at < length) {
            report("ends inside " + entryLabel(i) + " of " + std::to_string(image.count));
            return false;
        }
        const std::string_view entry = bytes.substr(at, length);
        at += length;
        image.entries.push_back(entry);
        bool ok = checkEntry(entry, kind, i, problem);
        // Entries must rise strictly by compareTextNoCase, and an equal neighbour is reported as
        // such; the order test runs only for an entry that passed its own checks.
        if (ok && i > 0) {
            const int order =
                compareTextNoCase(image.entries[static_cast<std::size_t>(i - 1)], entry);
            if (order >= 0) {
                report(entryLabel(i) + (order == 0 ? ": equal to " : ": out of order after ") +
                       entryLabel(i - 1));
                ok = false;
            }
        }
        // With allProblems a faulty entry is reported and reading goes on, so every entry fault
        // appears, yet the result is still false; truncation and trailing bytes always stop at
        // once.
        if (!ok) {
            sound = false;
            if (!allProblems)
                return false;
        }
    }
    if (at == bytes.size()) {
        report("ends before its duplicates byte");
        return false;
    }
    // The trailing byte must be 0; like an entry fault, it stops reading only without allProblems.
    if (bytes[at] != 0) {
        report("duplicates byte is " + std::to_string(static_cast<unsigned char>(bytes[at])) +
               ", not 0");
        sound = false;
        if (!allProblems)
            return false;
    }
    ++at;
    if (at != bytes.size()) {
        report(std::to_string(bytes.size() - at) + " bytes after the end");
        return false;
    }
    return sound;
}

std::unique_ptr<SortedTextCollection> buildCollection(const CollectionImage& image) {
    // The capacity is at least the count and at most kMaxEntries: a stored capacity of -5 with 10
    // entries gives 10.
    const int capacity =
        std::min(std::max(image.capacity, image.count), SortedTextCollection::kMaxEntries);
    auto collection = std::make_unique<SortedTextCollection>(capacity, image.growth);
    // Entries are appended without re-sorting, relying on the order readCollection checked.
    for (const std::string_view e : image.entries)
        collection->appendUnchecked(std::string(e));
    return collection;
}

} // namespace katalox
