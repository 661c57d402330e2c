#include "storage/CollectionFormat.h"

#include "core/FieldWidths.h"
#include "core/TextCompare.h"
#include "core/WorkRecord.h"
#include "core/WorkShape.h"
#include "storage/LargeFileBuffers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace katalox {
namespace {

// From this many entries on (an entries array of 64 KiB) loading makes the
// pages of its arrays ahead.
constexpr std::size_t kPagesAheadFromEntries = 4096;

constexpr const char* kShelfFieldNames[kShelfFieldCount] = {"Name", "Kurzbezeichnung",
                                                            "LetzteNummer"};

void putU16(std::string& out, int value) {
    const auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

unsigned getU16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
}

int getI16(std::string_view bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(getU16(bytes, at)));
}

std::string entryLabel(int index) {
    return "entry " + std::to_string(index + 1);
}

EntryShape shapeOf(std::string_view entry, CollectionKind kind) {
    return kind == CollectionKind::Works
               ? workShape(entry)
               : entryShape(entry, kShelfFieldWidths, kMaxPackedShelfLength);
}

// Whether the entry of that shape is sound; reports the first fault.
bool checkEntry(std::string_view entry, const EntryShape& shape, CollectionKind kind, int index,
                const ProblemSink& problem) {
    const auto fail = [&](const std::string& what) {
        if (problem)
            problem(entryLabel(index) + ": " + what);
        return false;
    };
    const bool works = kind == CollectionKind::Works;
    const int fields = works ? kWorkFieldCount : kShelfFieldCount;
    switch (shape.fault) {
    case ShapeFault::None:
        break;
    case ShapeFault::Empty:
        return fail("empty");
    case ShapeFault::TooLong:
        return fail(std::to_string(entry.size()) + " bytes, longer than a packed " +
                    (works ? "work" : "shelf") + " (" + std::to_string(maxEntryLength(kind)) + ")");
    case ShapeFault::ZeroByte:
        return fail("contains a zero byte");
    case ShapeFault::FieldTooLong: {
        const auto k = static_cast<std::size_t>(shape.field);
        const char* name = works ? fieldName(static_cast<WorkField>(k)) : kShelfFieldNames[k];
        const std::size_t width = works ? kWorkFieldWidths[k] : kShelfFieldWidths[k];
        return fail(std::string("field ") + name + " longer than " + std::to_string(width - 1) +
                    " characters");
    }
    case ShapeFault::FieldCount:
        return fail(std::to_string(shape.field) + " fields instead of " + std::to_string(fields));
    }
    if (!works) {
        const std::string_view number = entry.substr(shape.lastField);
        if (number.empty() ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail("LetzteNummer \"" + std::string(number) +
                        "\" is not a number of 1 to 7 digits");
    }
    return true;
}

} // namespace

std::size_t maxEntryLength(CollectionKind kind) {
    return kind == CollectionKind::Works ? kMaxPackedWorkLength : kMaxPackedShelfLength;
}

std::size_t maxFileSize(CollectionKind kind) {
    return 8 + static_cast<std::size_t>(kMaxFileEntries) * (2 + maxEntryLength(kind)) + 1;
}

std::string writeCollection(const PackedCollection* collection) {
    std::string out;
    if (collection) {
        std::size_t size = 9;
        for (const std::string_view e : *collection)
            size += 2 + e.size();
        out.reserve(size);
    }
    static_cast<void>(
        writeCollectionInPieces(collection, 64 * 1024, [&out](std::string_view piece) {
            out.append(piece);
            return true;
        }));
    return out;
}

bool writeCollectionInPieces(const PackedCollection* collection, std::size_t pieceSize,
                             const std::function<bool(std::string_view)>& put) {
    std::string buffer;
    // Hands on the whole pieces gathered (and with `all` the rest too).
    const auto flush = [&](bool all) {
        std::size_t at = 0;
        while (buffer.size() - at >= pieceSize || (all && at < buffer.size())) {
            if (!put(std::string_view(buffer).substr(at, pieceSize)))
                return false;
            at += std::min(pieceSize, buffer.size() - at);
        }
        buffer.erase(0, at);
        return true;
    };
    if (!collection) {
        putU16(buffer, 0);
        return flush(true);
    }
    // A piece, and one entry beyond it.
    buffer.reserve(std::min(pieceSize, std::size_t{1} << 20) + 2 + kMaxPackedWorkLength);
    putU16(buffer, kStreamTypeNumber);
    putU16(buffer, collection->count());
    putU16(buffer, collection->capacity());
    putU16(buffer, collection->growth());
    for (const std::string_view e : *collection) {
        putU16(buffer, static_cast<int>(e.size()));
        buffer.append(e);
        if (buffer.size() >= pieceSize && !flush(false))
            return false;
    }
    buffer.push_back('\0');
    return flush(true);
}

bool readCollection(std::string_view bytes, CollectionKind kind, CollectionImage& image,
                    const ProblemSink& problem, bool allProblems) {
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
        report("count " + std::to_string(image.count) + " outside 0 to " +
               std::to_string(kMaxFileEntries));
        return false;
    }
    const auto count = static_cast<std::size_t>(image.count);
    const bool works = kind == CollectionKind::Works;
    // A sound file fills these arrays to the end: made at their full size
    // once, they are written by position, without a check of room for each
    // work. Their pages are made in one call only for a large file: a small
    // one's few faults cost little in a new process, while the call costs its
    // time again at every later load, whose pages are already there.
    const bool pagesAhead = count >= kPagesAheadFromEntries;
    const auto makeArray = [&](auto& array) {
        array.reserve(count);
        if (pagesAhead)
            makePagesAhead(array.data(), count * sizeof(array[0]));
        array.resize(count);
    };
    makeArray(image.entries);
    std::vector<std::uint32_t>& hashes = image.signaturKeys.hashes;
    std::vector<std::uint16_t>& codes = image.signaturKeys.codes;
    if (works) {
        makeArray(hashes);
        makeArray(codes);
    }
    // Reading that stops early leaves the entries read so far.
    const auto stopAfter = [&](std::size_t read) {
        image.entries.resize(read);
        if (works) {
            hashes.resize(read);
            codes.resize(read);
        }
        return false;
    };
    std::string_view* const entries = image.entries.data();
    std::uint32_t* const hashAt = hashes.data();
    std::uint16_t* const codeAt = codes.data();

    // Asked once: each work then costs no question of the processor.
    const WorkCheck workCheck = fastestWorkCheck();
    bool sound = true;
    const char* at = bytes.data() + 8;
    const char* const end = bytes.data() + bytes.size();
    std::string_view before;
    for (std::size_t i = 0; i < count; ++i) {
        const int number = static_cast<int>(i);
        if (end - at < 2) {
            report("ends before " + entryLabel(number) + " of " + std::to_string(count));
            return stopAfter(i);
        }
        const std::size_t length = getU16(std::string_view(at, 2), 0);
        at += 2;
        if (static_cast<std::size_t>(end - at) < length) {
            report("ends inside " + entryLabel(number) + " of " + std::to_string(count));
            return stopAfter(i);
        }
        const std::string_view entry(at, length);
        at += length;
        entries[i] = entry;
        // A sound work is recognised at once, and mostly its order with it;
        // only a faulty one (or a shelf) is measured again to name what is
        // wrong with it.
        WorkAfter work;
        if (works)
            work = i == 0 ? WorkAfter{soundWorkSignaturStart(entry, workCheck), false}
                          : checkWorkAfter(before, entry, workCheck);
        const std::size_t signaturStart = work.signaturStart;
        // The call number's key is taken while its bytes are in the cache,
        // which spares the call-number index a walk over every work. Before
        // the end of a work lie at least its thirteen separators and the
        // file's header (8 bytes) or another entry and a length.
        if (works) {
            const SignaturKey key =
                signaturStart != 0 ? signaturKeyBefore(at, length - signaturStart) : SignaturKey{};
            hashAt[i] = key.hash;
            codeAt[i] = key.code;
        }
        bool ok =
            signaturStart != 0 || checkEntry(entry, shapeOf(entry, kind), kind, number, problem);
        if (ok && i > 0 && !work.knownAfter) {
            const int order = compareTextNoCase(before, entry);
            if (order >= 0) {
                report(entryLabel(number) + (order == 0 ? ": equal to " : ": out of order after ") +
                       entryLabel(number - 1));
                ok = false;
            }
        }
        before = entry;
        if (!ok) {
            sound = false;
            if (!allProblems)
                return stopAfter(i + 1);
        }
    }
    if (at == end) {
        report("ends before its duplicates byte");
        return false;
    }
    if (*at != 0) {
        report("duplicates byte is " + std::to_string(static_cast<unsigned char>(*at)) + ", not 0");
        sound = false;
        if (!allProblems)
            return false;
    }
    ++at;
    if (at != end) {
        report(std::to_string(end - at) + " bytes after the end");
        return false;
    }
    return sound;
}

std::unique_ptr<PackedCollection> buildCollection(CollectionImage image,
                                                  std::shared_ptr<const char[]> bytes) {
    return std::make_unique<PackedCollection>(image.capacity, image.growth, std::move(bytes),
                                              std::move(image.entries),
                                              std::move(image.signaturKeys));
}

} // namespace katalox
