/*
 * Tests the library collection file format: writing packed collections to bytes, whole or in
 * pieces; reading bytes back into a CollectionImage while checking the header, each entry, entry
 * order and the closing duplicates byte; and rebuilding a PackedCollection from that image. The
 * helpers build files by hand. `u16` writes little-endian 16-bit values, `file` puts together the
 * header (type number, count, capacity, growth), the length-prefixed entries and a tail, and
 * `loaded` runs readCollection and then buildCollection. Each damage case checks the single reason
 * readCollection reports, and that loadCatalogue or loadShelves refuses the same bytes with the
 * same text.
 */
#include "storage/CollectionFormat.h"
#include "core/ShelfList.h"
#include "core/WorkRecord.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"
#include "tests/support/MemoryFileSystem.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace katalox;

namespace {

using katalox::testing::hexBytes;
const auto& hex = hexBytes;

// Low byte first, then high byte, each masked to eight bits. For example, u16(1000) gives E8 03,
// the start of every expected file below, and u16(-1) gives FF FF, which is how a negative count
// is planted.
std::string u16(int v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// A negative `count` means the real number of entries; any other value lets the header claim more
// or fewer entries than follow. Each entry gets its own two-byte length before it. The default
// tail is the single zero duplicates byte that sound files end with; passing another tail plants a
// wrong, missing or extra closing byte.
std::string file(const std::vector<std::string>& entries, int count = -1, int capacity = 10,
                 int growth = 5, std::string tail = std::string(1, '\0')) {
    std::string out = u16(1000) + u16(count < 0 ? static_cast<int>(entries.size()) : count) +
                      u16(capacity) + u16(growth);
    for (const std::string& e : entries)
        out += u16(static_cast<int>(e.size())) + e;
    return out + tail;
}

// A one-character string holding the field separator, so entries can be joined with `+`.
const std::string S(1, kFieldSeparator);

// The collection a sound file gives, its entries kept in a buffer of their
// own as loading keeps them (the bytes handed in may go away).
std::unique_ptr<PackedCollection> loaded(const std::string& bytes) {
    // readCollection reads from the buffer's view, and buildCollection is then handed both the
    // image and the buffer's data. A refused file gives nullptr, which the callers assert against.
    FileBytes buffer = FileBytes::copyOf(bytes);
    CollectionImage image;
    if (!readCollection(buffer.view(), CollectionKind::Works, image))
        return nullptr;
    return buildCollection(std::move(image), std::move(buffer.data));
}

// clear() first, so every field but Autoren and Signatur is empty. The packed result still has all
// 14 fields, joined by 13 separators.
std::string workEntry(std::string_view autoren, std::string_view signatur = "RO-1") {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Signatur, signatur);
    return packWork(r);
}

} // namespace

TEST(CollectionFormat, WorkedExamplesComeOutByteForByte) {
    PackedCollection works;
    // An empty collection is 9 bytes: type number 1000, count 0, capacity 10, growth 5, then the
    // zero duplicates byte.
    EXPECT_EQ(writeCollection(&works), hex("E8 03 00 00 0A 00 05 00 00"));

    PackedCollection shelves;
    // The shelf entry's length 0x0B = 11 is "Romane" (6) + separator + "RO" (2) + separator + "0".
    shelves.insert(packShelf(makeShelf("Romane", "RO")));
    EXPECT_EQ(writeCollection(&shelves),
              hex("E8 03 01 00 0A 00 05 00 0B 00 52 6F 6D 61 6E 65 08 52 4F 08 30 00"));

    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, "A");
    setField(r, WorkField::Titel, "B");
    setField(r, WorkField::Signatur, "RO-1");
    // The entry's length is 0x13 = 19: "A", "B" and "RO-1" (6 bytes), plus 13 separators for 14
    // fields.
    works.insert(packWork(r));
    EXPECT_EQ(writeCollection(&works), hex("E8 03 01 00 0A 00 05 00 13 00 41 08 42 08 08 08 08 08 "
                                           "08 08 08 08 08 08 08 52 4F 2D 31 00"));

    // No collection at all writes only the type number 0.
    EXPECT_EQ(writeCollection(nullptr), hex("00 00"));
}

TEST(CollectionFormat, WrittenInPiecesOfTheSizeAskedFor) {
    PackedCollection works;
    std::vector<std::string> entries;
    for (int i = 0; i < 5; ++i) {
        entries.push_back(workEntry("Autor " + std::to_string(i), "RO-" + std::to_string(i + 1)));
        works.insert(entries.back());
    }
    const std::string expected = file(entries);
    // Smaller than the header, than an entry, between, and beyond the file.
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{29},
                                   expected.size() - 1, expected.size(), std::size_t{1} << 16}) {
        std::vector<std::string> pieces;
        ASSERT_TRUE(writeCollectionInPieces(&works, size, [&pieces](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        }));
        std::string glued;
        // Every piece but the last must be exactly `size` bytes. The last must be non-empty and at
        // most `size`, so a file of 9 bytes cut by 8 gives pieces of 8 and 1.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i + 1 < pieces.size())
                EXPECT_EQ(pieces[i].size(), size) << size << " piece " << i;
            else
                EXPECT_TRUE(!pieces[i].empty() && pieces[i].size() <= size) << size;
            glued += pieces[i];
        }
        EXPECT_EQ(glued, expected) << size;

        // A refused second piece is the last one asked for.
        int calls = 0;
        // The callback refuses its second call. Writing stops there and reports false, unless the
        // whole file fit in one piece; with size 1 << 16 there is one call and the result is true.
        const bool whole = writeCollectionInPieces(
            &works, size, [&calls](std::string_view) { return ++calls < 2; });
        EXPECT_EQ(whole, pieces.size() < 2) << size;
        EXPECT_EQ(calls, std::min<int>(2, static_cast<int>(pieces.size()))) << size;
    }
    std::vector<std::string> none;
    EXPECT_TRUE(writeCollectionInPieces(nullptr, 1, [&none](std::string_view piece) {
        none.emplace_back(piece);
        return true;
    }));
    // Even with a piece size of 1, the absent collection's two zero bytes come as two separate
    // pieces.
    EXPECT_EQ(none, (std::vector<std::string>{std::string(1, '\0'), std::string(1, '\0')}));
}

TEST(CollectionFormat, CapacityIsWrittenAsHistory) {
    // Ten entries keep the starting capacity of 10. The 11th grows it by 5 to 15, and the 16th to
    // 20. The capacity sits at bytes 4 to 5 and the growth at bytes 6 to 7.
    for (auto [n, capacity] : {std::pair{10, 10}, {11, 15}, {16, 20}}) {
        PackedCollection c;
        for (int i = 0; i < n; ++i)
            c.insert(workEntry("A" + std::to_string(10 + i)));
        const std::string bytes = writeCollection(&c);
        EXPECT_EQ(bytes.substr(4, 2), u16(capacity)) << n;
        EXPECT_EQ(bytes.substr(6, 2), u16(5)) << n;
    }
}

TEST(CollectionFormat, ReadsWhatItWritesWithCapacityAndGrowth) {
    // Capacity 10 and growth 3: the 11th and 14th inserts grow it to 13 and then 16. The reloaded
    // collection must keep 16 and 3, and write the same bytes again.
    PackedCollection c(10, 3);
    for (int i = 0; i < 14; ++i)
        c.insert(workEntry("M\xFCller " + std::to_string(i)));
    const std::string bytes = writeCollection(&c);
    CollectionImage image;
    ASSERT_TRUE(readCollection(bytes, CollectionKind::Works, image));
    EXPECT_TRUE(image.present);
    const auto back = loaded(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->capacity(), 16);
    EXPECT_EQ(back->growth(), 3);
    EXPECT_EQ(std::vector<std::string>(back->begin(), back->end()),
              std::vector<std::string>(c.begin(), c.end()));
    EXPECT_EQ(writeCollection(back.get()), bytes);
}

TEST(CollectionFormat, CapacityFromAFileIsKeptWithinItsBounds) {
    struct Case {
        int capacity, growth, count, expectedCapacity;
    };
    // A capacity read from a file is raised to at least the count and cut to at most 16380, while
    // the growth is kept as read. The insert after loading checks that each loaded collection
    // still takes one more entry.
    const Case cases[] = {
        {37, 7, 2, 37},       // kept as read
        {1, 5, 2, 2},         // at least the count
        {-4, 5, 2, 2},        // negative: the count
        {32767, 5, 2, 16380}, // at most 16380
        {0, 0, 0, 0},         // an empty collection that grows by one
    };
    for (const Case& c : cases) {
        std::vector<std::string> entries;
        for (int i = 0; i < c.count; ++i)
            entries.push_back(workEntry("A" + std::to_string(i)));
        const auto col = loaded(file(entries, -1, c.capacity, c.growth));
        ASSERT_TRUE(col) << c.capacity;
        EXPECT_EQ(col->capacity(), c.expectedCapacity) << c.capacity;
        EXPECT_EQ(col->growth(), c.growth) << c.capacity;
        col->insert(workEntry("Z"));
        EXPECT_EQ(col->count(), c.count + 1);
    }
}

TEST(CollectionFormat, TypeNumberZeroMeansNoCollection) {
    CollectionImage image;
    // Type number 0 is a sound file with nothing in it, so the call succeeds with `present` false.
    // Any byte after it is refused.
    EXPECT_TRUE(readCollection(hex("00 00"), CollectionKind::Works, image));
    EXPECT_FALSE(image.present);
    EXPECT_FALSE(readCollection(hex("00 00 00"), CollectionKind::Works, image));
}

TEST(CollectionFormat, DamagedWorksFilesAreRefused) {
    const std::string ok1 = workEntry("A");
    const std::string ok2 = workEntry("B", "RO-2");
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem; // the reason the file is refused
    };
    // Worked sizes behind these cases. "03 E8" read low byte first is 0xE803 = 59395. Six bytes
    // end inside the 8-byte header. A substring of 12 is 8 header bytes, a 2-byte length and 2
    // bytes of the entry. A single tail byte cannot hold a second entry's 2-byte length. Order and
    // equality ignore case, which is why "a" then "A" counts as equal.
    const Case cases[] = {
        {"empty file", "", "too short for a library file (0 bytes)"},
        {"one byte", hex("E8"), "too short for a library file (1 bytes)"},
        {"wrong type number", hex("E9 03 00 00 0A 00 05 00 00"),
         "not a library file (type number 1001, not 1000)"},
        {"type number in the wrong byte order", hex("03 E8 00 00 0A 00 05 00 00"),
         "not a library file (type number 59395, not 1000)"},
        {"cut in the header", hex("E8 03 00 00 0A 00"), "ends inside its header"},
        {"negative count", file({}, -1 & 0xFFFF), "count -1 outside 0 to 16379"},
        {"count over 16379", file({}, 16380), "count 16380 outside 0 to 16379"},
        {"count bigger than the entries", file({ok1}, 2), "ends before entry 2 of 2"},
        {"cut inside an entry", file({ok1}).substr(0, 12), "ends inside entry 1 of 1"},
        {"cut inside a length", file({ok1}, 2, 10, 5, "\x05"), "ends before entry 2 of 2"},
        {"no duplicates byte", file({ok1}, -1, 10, 5, ""), "ends before its duplicates byte"},
        {"duplicates byte not 0", file({ok1}, -1, 10, 5, "\x01"), "duplicates byte is 1, not 0"},
        {"a byte after the end", file({ok1}, -1, 10, 5, std::string("\0\0", 2)),
         "1 bytes after the end"},
        {"empty entry", file({""}), "entry 1: empty"},
        {"entry longer than a packed work", file({std::string(594, 'A')}),
         "entry 1: 594 bytes, longer than a packed work (593)"},
        {"13 pieces", file({"A" + std::string(12, kFieldSeparator)}),
         "entry 1: 13 fields instead of 14"},
        {"15 pieces", file({ok1 + S}), "entry 1: 15 fields instead of 14"},
        {"a field too long",
         file({"A" + S + "B" + S + "123456" + std::string(11, kFieldSeparator)}),
         "entry 1: field Jahr longer than 5 characters"},
        {"Signatur too long", file({std::string(13, kFieldSeparator) + "RO-12345678"}),
         "entry 1: field Signatur longer than 10 characters"},
        {"zero byte inside", file({"A" + std::string(1, '\0') + std::string(13, kFieldSeparator)}),
         "entry 1: contains a zero byte"},
        {"zero byte in an over-long field",
         file({std::string(70, 'A') + std::string(1, '\0') + std::string(13, kFieldSeparator)}),
         "entry 1: contains a zero byte"},
        {"out of order", file({ok2, ok1}), "entry 2: out of order after entry 1"},
        {"equal entries", file({ok1, ok1}), "entry 2: equal to entry 1"},
        {"equal but for case", file({workEntry("a"), workEntry("A")}), "entry 2: equal to entry 1"},
        // Works of 64 bytes and more, told apart within their first 64 bytes
        // or only after them.
        {"out of order, long works",
         file({workEntry(std::string(59, 'm') + "b"), workEntry(std::string(59, 'M') + "a")}),
         "entry 2: out of order after entry 1"},
        {"out of order after the first 64 bytes",
         file({workEntry(std::string(60, 'm'), "RO-2"), workEntry(std::string(60, 'M'), "ro-1")}),
         "entry 2: out of order after entry 1"},
        {"equal but for case, long works",
         file({workEntry(std::string(60, 'm'), "RO-1"), workEntry(std::string(60, 'M'), "ro-1")}),
         "entry 2: equal to entry 1"},
    };
    for (const Case& c : cases) {
        CollectionImage image;
        std::vector<std::string> problems;
        // Each refused case must report exactly one problem, the expected text.
        EXPECT_FALSE(readCollection(c.bytes, CollectionKind::Works, image,
                                    [&](const std::string& p) { problems.push_back(p); }))
            << c.what;
        EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.what;
        // Loading a file with these bytes refuses it for the same reason.
        MemoryFileSystem mem;
        mem.setFile("/d/k.kxb", c.bytes);
        Catalogue catalogue;
        // The same bytes as a catalogue file on the in-memory file system: the load must fail with
        // the same reason and leave the catalogue absent.
        const LoadResult load = loadCatalogue(catalogue, "/d/k.kxb", mem);
        EXPECT_FALSE(load.ok) << c.what;
        EXPECT_EQ(load.reason, c.problem) << c.what;
        EXPECT_FALSE(catalogue.exists()) << c.what;
    }
    CollectionImage image;
    EXPECT_TRUE(readCollection(file({ok1, ok2}), CollectionKind::Works, image));
    EXPECT_TRUE(readCollection(
        file({workEntry(std::string(60, 'M'), "RO-1"), workEntry(std::string(60, 'm'), "ro-2"),
              workEntry(std::string(59, 'm') + "N", "RO-1")}),
        CollectionKind::Works, image))
        << "long works in order, after their first 64 bytes and within them";
    // The longest work has fields of 60, 60, 5, 60, 60, 60, 60, 180, 5, 5, 5, 5, 5 and 10 bytes,
    // 570 in all. With 13 separators that makes 593, exactly the limit.
    EXPECT_TRUE(readCollection(
        file({std::string(60, 'A') + S + std::string(60, 'T') + S + "12345" + S +
              std::string(60, 'O') + S + std::string(60, 'V') + S + std::string(60, 'H') + S +
              std::string(60, 'K') + S + std::string(180, 'B') + S + "12345" + S + "12345" + S +
              "12345" + S + "12345" + S + "12345" + S + "RO-1234567"}),
        CollectionKind::Works, image))
        << "the longest packed work";
    EXPECT_EQ(image.entries[0].size(), 593u);
}

TEST(CollectionFormat, EveryByteOfTheLongestWorkIsChecked) {
    const std::string longest = katalox::testing::longestPackedWork();
    ASSERT_EQ(longest.size(), 593u);
    CollectionImage image;
    ASSERT_TRUE(readCollection(file({longest}), CollectionKind::Works, image));
    // Each of the 593 positions is damaged twice. A zero byte there must be refused, and so must a
    // changed count of separators.
    for (std::size_t at = 0; at < longest.size(); ++at) {
        std::string damaged = longest;
        const bool separator = damaged[at] == kFieldSeparator;
        damaged[at] = '\0';
        EXPECT_FALSE(readCollection(file({damaged}), CollectionKind::Works, image)) << at;
        // A separator more (15 pieces) or one fewer (13 pieces, or a field too long).
        damaged[at] = separator ? 'x' : kFieldSeparator;
        EXPECT_FALSE(readCollection(file({damaged}), CollectionKind::Works, image)) << at;
    }
}

TEST(CollectionFormat, DamagedShelvesFilesAreRefused) {
    struct Case {
        const char* what;
        std::string entry;
        const char* problem; // none for a sound shelf
    };
    // Shelf limits: Name 30, Kurzbezeichnung 2, LetzteNummer 7 digits. With 2 separators this
    // gives the 41-byte maximum. A null problem marks a shelf that must be accepted.
    const Case cases[] = {
        {"plain shelf", "Romane" + S + "RO" + S + "0", nullptr},
        {"seven digits", std::string(30, 'N') + S + "RO" + S + "1234567", nullptr},
        {"two pieces", "Romane" + S + "RO", "entry 1: 2 fields instead of 3"},
        {"four pieces", "Romane" + S + "RO" + S + "0" + S, "entry 1: 4 fields instead of 3"},
        {"name too long", std::string(31, 'N') + S + "RO" + S + "0",
         "entry 1: field Name longer than 30 characters"},
        {"code too long", "Romane" + S + "ROM" + S + "0",
         "entry 1: field Kurzbezeichnung longer than 2 characters"},
        {"eight digits", "Romane" + S + "RO" + S + "12345678",
         "entry 1: field LetzteNummer longer than 7 characters"},
        {"empty number", "Romane" + S + "RO" + S,
         "entry 1: LetzteNummer \"\" is not a number of 1 to 7 digits"},
        {"negative number", "Romane" + S + "RO" + S + "-1",
         "entry 1: LetzteNummer \"-1\" is not a number of 1 to 7 digits"},
        {"not a number", "Romane" + S + "RO" + S + "1a",
         "entry 1: LetzteNummer \"1a\" is not a number of 1 to 7 digits"},
        {"blank before the number", "Romane" + S + "RO" + S + " 1",
         "entry 1: LetzteNummer \" 1\" is not a number of 1 to 7 digits"},
        {"entry longer than a packed shelf", std::string(42, 'N'),
         "entry 1: 42 bytes, longer than a packed shelf (41)"},
    };
    for (const Case& c : cases) {
        CollectionImage image;
        std::vector<std::string> problems;
        // Reading succeeds exactly when the case has no problem, and a sound shelf reports
        // nothing.
        EXPECT_EQ(readCollection(file({c.entry}), CollectionKind::Shelves, image,
                                 [&](const std::string& p) { problems.push_back(p); }),
                  c.problem == nullptr)
            << c.what;
        EXPECT_EQ(problems,
                  c.problem ? std::vector<std::string>{c.problem} : std::vector<std::string>{})
            << c.what;
        MemoryFileSystem mem;
        mem.setFile("/d/k.kxr", file({c.entry}));
        ShelfList shelves;
        const LoadResult load = loadShelves(shelves, "/d/k.kxr", mem);
        // A sound shelves file loads with an empty reason, and only then does the shelf list
        // exist.
        EXPECT_EQ(load.reason, c.problem ? c.problem : "") << c.what;
        EXPECT_EQ(shelves.exists(), c.problem == nullptr) << c.what;
    }
}

TEST(CollectionFormat, AllProblemsModeListsEveryEntryFault) {
    std::vector<std::string> problems;
    CollectionImage image;
    // B before A is out of order. "Bz" has no separator, so it is one field. The tail byte 2 is a
    // wrong duplicates byte.
    const std::string bytes =
        file({workEntry("B"), workEntry("A"), "Bz", workEntry("C")}, -1, 10, 5, "\x02");
    // With the last argument true, reading goes on past entry faults and reports each one. All
    // four entries, faulty ones too, stay in the image.
    EXPECT_FALSE(readCollection(
        bytes, CollectionKind::Works, image, [&](const std::string& p) { problems.push_back(p); },
        true));
    EXPECT_EQ(problems, (std::vector<std::string>{"entry 2: out of order after entry 1",
                                                  "entry 3: 1 fields instead of 14",
                                                  "duplicates byte is 2, not 0"}));
    EXPECT_EQ(image.entries.size(), 4u);
}

// Whatever reading got through stays in the image, with the call-number key
// of each work, for a few works and for a file large enough to have the
// pages of its arrays made ahead.
TEST(CollectionFormat, ReadingThatStopsKeepsTheEntriesReadSoFar) {
    for (const int n : {3, 5000}) {
        std::vector<std::string> works;
        for (int i = 0; i < n; ++i) {
            std::string number = std::to_string(i);
            // Numbers are zero-padded to five digits so that text order matches number order:
            // "Autor 00009" sorts before "Autor 00010".
            number.insert(0, 5 - number.size(), '0');
            works.push_back(workEntry("Autor " + number, "RO-" + std::to_string(i + 1)));
        }
        std::vector<std::string> faultyAt1 = works, backwardsAt2 = works;
        faultyAt1[1] = "Bz";
        std::swap(backwardsAt2[1], backwardsAt2[2]);
        const std::string whole = file(works);
        struct Case {
            const char* what;
            std::string bytes;
            bool allProblems;
            std::vector<std::string> kept;
            bool sound = false;
        };
        // What is kept when reading stops. A count beyond the entries keeps every entry present. A
        // cut inside an entry keeps those before it. A faulty entry is kept and reading stops
        // after it. An entry out of order is kept as the last one. In all-problems mode every
        // entry is kept.
        const Case cases[] = {
            {"sound", whole, false, works, true},
            {"count beyond the entries", file(works, n + 2), false, works},
            {"cut inside the last entry",
             whole.substr(0, whole.size() - 3),
             false,
             {works.begin(), works.end() - 1}},
            {"cut inside the first entry", whole.substr(0, 12), false, {}},
            {"faulty second entry", file(faultyAt1), false, {works[0], "Bz"}},
            {"faulty second entry, all problems", file(faultyAt1), true, faultyAt1},
            {"third out of order",
             file(backwardsAt2),
             false,
             {backwardsAt2.begin(), backwardsAt2.begin() + 3}},
            {"third out of order, all problems", file(backwardsAt2), true, backwardsAt2},
        };
        for (const Case& c : cases) {
            const std::string what = std::to_string(n) + " works, " + c.what;
            CollectionImage image;
            EXPECT_EQ(readCollection(c.bytes, CollectionKind::Works, image, nullptr, c.allProblems),
                      c.sound)
                << what;
            ASSERT_EQ(image.entries.size(), c.kept.size()) << what;
            ASSERT_EQ(image.signaturKeys.size(), c.kept.size()) << what;
            ASSERT_EQ(image.signaturKeys.codes.size(), c.kept.size()) << what;
            for (std::size_t i = 0; i < c.kept.size(); ++i) {
                ASSERT_EQ(image.entries[i], c.kept[i]) << what << ", entry " << i;
                // "Bz" has no Signatur field, so its key must be the default SignaturKey. Every
                // other entry's key must equal the one computed from its packed Signatur.
                const SignaturKey key =
                    c.kept[i] == "Bz" ? SignaturKey{} : signaturKey(signaturOfPacked(c.kept[i]));
                ASSERT_EQ(image.signaturKeys.hashes[i], key.hash) << what << ", entry " << i;
                ASSERT_EQ(image.signaturKeys.codes[i], key.code) << what << ", entry " << i;
            }
        }
    }
}

TEST(CollectionFormat, SizeLimits) {
    EXPECT_EQ(maxEntryLength(CollectionKind::Works), 593u);
    EXPECT_EQ(maxEntryLength(CollectionKind::Shelves), 41u);
    // The largest works file is an 8-byte header, plus 16379 entries of 2 length bytes and 593
    // data bytes each, plus the duplicates byte. That is 9,745,514 bytes, under 10 million.
    EXPECT_EQ(maxFileSize(CollectionKind::Works), 8u + 16379u * 595u + 1u);
    EXPECT_LT(maxFileSize(CollectionKind::Works), 10u * 1000u * 1000u);
}
