/*
 * Tests WorkRecord, a record of fixed-width, zero-terminated text fields, and its conversion to
 * and from a packed string that joins the fields in order with kFieldSeparator. packWork and
 * unpackWork must round-trip byte for byte. unpackWork must cut over-long pieces to their fields,
 * drop surplus pieces and leave missing ones empty. The file also checks the field helpers
 * trimField and hasLetterOrDigit, the letter table of isLetterOrDigit, the a-z-only folding of
 * compareTextNoCase, and the stable index order of orderNoCase.
 */
#include "core/WorkRecord.h"
#include "core/CharClass.h"
#include "core/TextCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

using namespace katalox;

namespace {

const std::string kSep(1, kFieldSeparator);

// clear gives the empty record that an empty packed string must unpack to.
WorkRecord zeroRecord() {
    WorkRecord r;
    r.clear();
    return r;
}

// Fills each field with its own letter up to one byte below its width, so nothing is cut and the
// packed string reaches its greatest length.
WorkRecord fullRecord() {
    WorkRecord r = zeroRecord();
    for (int k = 0; k < kWorkFieldCount; ++k) {
        const auto f = static_cast<WorkField>(k);
        setField(r, f, std::string(fieldWidth(f) - 1, static_cast<char>('A' + k)));
    }
    return r;
}

} // namespace

TEST(WorkRecord, FieldWidthsMatchTheRecordLayout) {
    std::size_t total = 0;
    for (int k = 0; k < kWorkFieldCount; ++k)
        total += fieldWidth(static_cast<WorkField>(k));
    // The field widths add up to the size of the whole record, so the fields follow one another
    // without gaps.
    EXPECT_EQ(total, sizeof(WorkRecord));
    WorkRecord r = zeroRecord();
    EXPECT_EQ(fieldData(r, WorkField::Bemerkung), r.Bemerkung);
    EXPECT_EQ(fieldData(r, WorkField::Signatur), r.Signatur);
    EXPECT_STREQ(fieldName(WorkField::Heftnummer), "Heftnummer");
}

TEST(WorkRecord, PacksTheDescribedExample) {
    WorkRecord r = zeroRecord();
    setField(r, WorkField::Autoren, "Mann, Thomas");
    setField(r, WorkField::Titel, "Der Zauberberg");
    setField(r, WorkField::Ort, "Berlin");
    setField(r, WorkField::Verlag, "Fischer");
    setField(r, WorkField::Signatur, "RO-1");
    // The empty third field and the eight empty fields between Verlag and Signatur still get
    // separators, so every field keeps its position.
    EXPECT_EQ(packWork(r), "Mann, Thomas" + kSep + "Der Zauberberg" + kSep + kSep + "Berlin" +
                               kSep + "Fischer" + std::string(9, kFieldSeparator) + "RO-1");
}

TEST(WorkRecord, EmptyRecordPacksToThirteenSeparatorsAndBack) {
    const std::string packed = packWork(zeroRecord());
    // Thirteen separators mean fourteen fields, all of them empty.
    EXPECT_EQ(packed, std::string(13, kFieldSeparator));
    WorkRecord r;
    // Starting from non-zero bytes means the comparison cannot pass just because the record began
    // cleared.
    std::memset(&r, 0x55, sizeof r);
    unpackWork(packed, r);
    EXPECT_EQ(r, zeroRecord());
}

TEST(WorkRecord, RoundTripsByteForByte) {
    const WorkRecord full = fullRecord();
    const std::string packed = packWork(full);
    // The full length is the sum of the widths minus their terminators, plus the thirteen
    // separators.
    EXPECT_EQ(packed.size(), kMaxPackedWorkLength);
    WorkRecord back;
    std::memset(&back, 0x55, sizeof back);
    unpackWork(packed, back);
    EXPECT_EQ(back, full);

    WorkRecord mixed = zeroRecord();
    setField(mixed, WorkField::Autoren,
             "M\xFC"
             "ller, J\xFCrgen");
    // Line breaks and bytes above 0x7F must come through the round trip unchanged.
    setField(mixed, WorkField::Bemerkung, "Erstausgabe.\r\nMit Widmung.");
    setField(mixed, WorkField::Seiten, "312");
    unpackWork(packWork(mixed), back);
    EXPECT_EQ(back, mixed);
}

TEST(WorkRecord, UnpackingDamagedStrings) {
    struct Case {
        const char* what;
        std::string packed;
        std::string titel, signatur;
    };
    const std::string thirteen(13, kFieldSeparator);
    // Titel holds 60 characters and Signatur 10, so the over-long pieces become 60 T and
    // RO-1234567.
    const Case cases[] = {
        {"surplus pieces after the Signatur are dropped",
         "A" + kSep + "B" + std::string(12, kFieldSeparator) + "RO-1" + kSep + "X" + kSep + "Y",
         "B", "RO-1"},
        {"fewer pieces leave the missing fields empty", "A" + kSep + "B", "B", ""},
        {"an over-long piece is cut to its field",
         "A" + kSep + std::string(100, 'T') + std::string(12, kFieldSeparator) + "RO-123456789012",
         std::string(60, 'T'), "RO-1234567"},
        {"an empty string gives an empty record", "", "", ""},
    };
    for (const Case& c : cases) {
        WorkRecord r;
        std::memset(&r, 0x55, sizeof r);
        unpackWork(c.packed, r);
        EXPECT_EQ(fieldText(r, WorkField::Titel), c.titel) << c.what;
        EXPECT_EQ(fieldText(r, WorkField::Signatur), c.signatur) << c.what;
        // signaturOfPacked reads the Signatur straight from the packed string and must agree with
        // unpackWork, damaged strings included.
        EXPECT_EQ(signaturOfPacked(c.packed), c.signatur) << c.what;
        // The terminator in the last byte of each field must be present after unpacking.
        EXPECT_EQ(r.Titel[60], '\0') << c.what;
        EXPECT_EQ(r.Signatur[10], '\0') << c.what;
    }
}

TEST(WorkRecord, TrimField) {
    struct Case {
        std::string before, after;
    };
    // Only spaces are trimmed, at both ends; inner runs of spaces stay.
    const Case cases[] = {
        {"  Goethe  ", "Goethe"},
        {"      ", ""},
        {"", ""},
        {"Goethe", "Goethe"},
        {"\tGoethe \t", "\tGoethe \t"}, // only blanks are removed
        {" von  Goethe ", "von  Goethe"},
        {std::string(60, ' '), ""},
        {" " + std::string(59, 'x'), std::string(59, 'x')},
    };
    for (const Case& c : cases) {
        char field[61];
        std::memset(field, 0, sizeof field);
        std::memcpy(field, c.before.data(), c.before.size());
        // The second argument is the last index trimField may write, so with a 61-byte field every
        // byte after the text, up to index 60, must become zero.
        trimField(field, 60);
        EXPECT_EQ(std::string(field), c.after) << '"' << c.before << '"';
        for (std::size_t i = c.after.size(); i < sizeof field; ++i)
            ASSERT_EQ(field[i], '\0') << '"' << c.before << "\" at " << i;
    }
}

TEST(WorkRecord, TrimFieldStaysInsideAFullField) {
    // A field filled to its last byte without terminator (only possible by hand).
    char buffer[8] = {' ', 'a', 'b', 'c', 'd', ' ', ' ', 'Z'};
    // Only indexes 0 to 5 are handled, so the Z at index 7 stays, and the terminator after abcd
    // lands at index 4.
    trimField(buffer, 5);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[7], 'Z');
}

TEST(WorkRecord, HasLetterOrDigit) {
    struct Case {
        std::string text;
        bool expected;
    };
    const Case
        cases[] =
            {
                {"-", false},        {"- 3", true},  {"\xC4rzte", true}, {"", false},
                {"   ", false},      {"\xDF", true}, {"\xE9", true},     {"!?,.;", false},
                {"\xD7\xF7", false}, // multiplication and division signs
                {"\x8A", true},      // S with caron
            };
    for (const Case& c : cases) {
        char field[61];
        // Filling with x first makes sure only the bytes up to the terminator are examined.
        std::memset(field, 'x', sizeof field); // letters after the terminator do not count
        std::memcpy(field, c.text.c_str(), c.text.size() + 1);
        EXPECT_EQ(hasLetterOrDigit(field, 60), c.expected) << c.text;
        // The string_view overload must give the same answer as the field form.
        EXPECT_EQ(hasLetterOrDigit(std::string_view(c.text)), c.expected) << c.text;
    }
    const char lateDigit[] = "----5";
    // The digit sits at index 4, so a last index of 3 misses it.
    EXPECT_FALSE(hasLetterOrDigit(lateDigit, 3)); // only positions 0..lastIndex
    EXPECT_TRUE(hasLetterOrDigit(lateDigit, 4));
}

TEST(CharClass, FollowsTheWindows1252Letters) {
    int letters = 0;
    for (int c = 0; c < 256; ++c)
        letters += isLetterOrDigit(static_cast<unsigned char>(c));
    // 10 digits, 52 ASCII letters, 11 single letters in 0x83..0xBA, 62 in 0xC0..0xFF.
    EXPECT_EQ(letters, 10 + 52 + 11 + 62);
    // These include single letters in the upper half and the C0 to FF range, where 0xD7 and 0xF7
    // are the only bytes that are not letters.
    for (int c : {0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA, 0xC0, 0xD6,
                  0xD8, 0xF6, 0xF8, 0xFF})
        EXPECT_TRUE(isLetterOrDigit(static_cast<unsigned char>(c))) << c;
    for (int c : {0x80, 0x82, 0x84, 0x9B, 0xA0, 0xA9, 0xB2, 0xBF, 0xD7, 0xF7, 0x08, 0x20})
        EXPECT_FALSE(isLetterOrDigit(static_cast<unsigned char>(c))) << c;
}

TEST(TextCompare, FoldsOnlyAtoZ) {
    struct Case {
        std::string a, b;
        int sign;
    };
    const Case cases[] = {
        {"mann", "MANN", 0},
        {"Mann", "Manna", -1},        // the shorter ends first
        {"Mann" + kSep, "Mann,", -1}, // the separator sorts before printable characters
        {"Z", "\xC4", -1},            // Ä after Z
        {"\xC4", "\xE4", -1},         // Ä and ä differ
        {"\xDF", "Z", 1},             // ß after Z
        {"[", "a", 1},                // '[' (0x5B) after 'A' (0x41)
        {"_", "a", 1},                // 'a' folds to 0x41, below '_' (0x5F)
        {"", "", 0},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        const int r = compareTextNoCase(c.a, c.b);
        // Only the sign counts here, and swapping the arguments must flip it.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
        const int back = compareTextNoCase(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
    }
    // The result is the difference of the first unequal pair.
    EXPECT_EQ(compareTextNoCase("ab", "aD"), 'B' - 'D');
    // The text that ends first contributes 0, which gives 0 - 'B'.
    EXPECT_EQ(compareTextNoCase("a", "ab"), -'B');
    // Bytes are compared unsigned, so 0xFF against a folded a gives 255 - 65 = 190.
    EXPECT_EQ(compareTextNoCase("\xFF", "a"), 0xFF - 'A');
}

TEST(TextCompare, OrderNoCaseIsAStableSortUnderCompareTextNoCase) {
    // Every byte but zero, in texts that share long beginnings and tie often,
    // so both the sixteen-byte key and the tie-break decide; the bytes around
    // 'a' and 'z' and those with the high bit ('\xE1' is 'a' | 0x80) matter most.
    std::mt19937 rng(17);
    const std::string common = "Mann: Buddenbrooks";
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        // Random prefixes of one common text make many long shared beginnings.
        std::string t = common.substr(0, rng() % (common.size() + 1));
        const std::size_t extra = rng() % 6;
        for (std::size_t k = 0; k < extra; ++k) {
            const unsigned pick = rng() % 4;
            const char near[] = {'`', 'a', 'A', 'z', 'Z', '{', '@', '[', '\xE1', '\xFA', '\xC1'};
            t.push_back(pick == 0 ? static_cast<char>(1 + rng() % 255) : near[rng() % sizeof near]);
        }
        texts.push_back(t);
    }
    std::vector<std::string_view> views(texts.begin(), texts.end());
    std::vector<std::size_t> expected(texts.size());
    std::iota(expected.begin(), expected.end(), std::size_t{0});
    // The expected order sorts the indexes stably by compareTextNoCase, so equal texts keep their
    // original order.
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
        return compareTextNoCase(texts[a], texts[b]) < 0;
    });
    // orderNoCase returns the indexes in sorted order, not the texts themselves.
    EXPECT_EQ(orderNoCase(views), expected);
}

// Texts already in order come out as they are; a text out of place anywhere
// is still put where it belongs.
TEST(TextCompare, OrderNoCaseOfTextsInOrderOrNearly) {
    const struct {
        std::vector<std::string_view> texts;
        std::vector<std::size_t> order;
    } cases[] = {
        {{}, {}},
        {{"a"}, {0}},
        {{"a", "B", "b", "c"}, {0, 1, 2, 3}}, // B and b are equal: kept as they come
        {{"Abend", "abend", "Morgen", "Nacht"}, {0, 1, 2, 3}},
        {{"b", "a", "c", "d"}, {1, 0, 2, 3}},
        {{"a", "b", "c", "B"}, {0, 1, 3, 2}},
        {{"a", "c", "d", "b"}, {0, 3, 1, 2}},
        {{"d", "c", "b", "a"}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderNoCase(c.texts), c.order) << ::testing::PrintToString(c.texts);
}
