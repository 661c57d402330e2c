/*
 * Tests the Windows-1252 table. unicodeOf maps each byte to a Unicode character, windows1252CodeOf
 * maps a character back or gives -1, and isAssignedCode tells which bytes stand for characters.
 */
#include "core/Windows1252Table.h"

#include <gtest/gtest.h>

using namespace katalox;

TEST(Windows1252Table, EveryCodeGoesToUnicodeAndBack) {
    int characters = 0;
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        // Every byte from 1 to 255 comes back unchanged, including the five unassigned ones, which
        // map to the C1 control of the same value.
        EXPECT_EQ(windows1252CodeOf(unicodeOf(byte)), code) << code;
        if (isAssignedCode(byte))
            ++characters;
    }
    // That is 255 bytes minus the five unassigned codes.
    EXPECT_EQ(characters, 250);
    EXPECT_EQ(unicodeOf(0), u'\0');
    EXPECT_EQ(windows1252CodeOf(0), -1); // the terminator is no character
}

TEST(Windows1252Table, MapsTheUpperHalf) {
    const struct {
        unsigned char code;
        char16_t unicode;
    } cases[] = {
        {0x80, u'€'},      {0x84, u'„'},      {0x8A, u'Š'},      {0x93, u'“'},
        {0x96, u'–'},      {0x99, u'™'},      {0x9F, u'Ÿ'},      {0xA0, u'\u00A0'},
        {0xC4, u'Ä'},      {0xDF, u'ß'},      {0xFF, u'ÿ'},      {0x81, u'\u0081'},
        {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unicodeOf(c.code), c.unicode) << int(c.code);
        EXPECT_EQ(windows1252CodeOf(c.unicode), c.code) << int(c.code);
    }
    for (const int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_FALSE(isAssignedCode(static_cast<unsigned char>(unassigned))) << unassigned;
    EXPECT_TRUE(isAssignedCode(0x80));
}

TEST(Windows1252Table, HasNoCodeForOtherCharacters) {
    // U+0080 is a C1 control whose code holds the euro sign.
    for (const char32_t c : {U'\u0080', U'\u009F', U'Ł', U'Ω', U'\u4E00', U'\U0001F600'})
        EXPECT_EQ(windows1252CodeOf(c), -1) << static_cast<unsigned>(c);
}
