/*
 * Checks the program's Windows-1252 conversion and the CharSet character sets. Every byte must
 * decode to one character and encode back unchanged. Decoding must match Qt's windows-1252
 * decoder. Characters outside the code page are dropped on encoding. Each CharSet must hold
 * exactly its listed characters.
 */
#include "platform/Windows1252.h"
#include "platform/CharSet.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using namespace katalox;

TEST(Windows1252, EveryCharacterGoesBothWays) {
    int characters = 0;
    // Starts at 1, so byte 0 is left out of the round trip. Even the unassigned codes must decode
    // to one character and encode back to the same byte; only the count below tells them apart.
    for (int code = 1; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString shown = fromWindows1252(byte);
        ASSERT_EQ(shown.size(), 1) << code;
        EXPECT_EQ(toWindows1252(shown), byte) << code;
        if (isRepresentable(shown.at(0))) {
            EXPECT_EQ(windows1252Code(shown.at(0)), code);
            ++characters;
        }
    }
    EXPECT_EQ(characters, 250); // 255 codes without the five unassigned ones
}

// The program's own table decodes every byte as Qt's windows-1252 codec does.
TEST(Windows1252, DecodesAsQtsCodec) {
    QStringDecoder decoder("windows-1252");
    // Stops the test where Qt has no windows-1252 codec, instead of comparing against an invalid
    // decoder.
    ASSERT_TRUE(decoder.isValid());
    // Unlike the round trip, this covers byte 0 too.
    for (int code = 0; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const QString qt = decoder.decode(QByteArrayView(byte.data(), 1));
        EXPECT_EQ(fromWindows1252(byte), qt) << code;
    }
}

TEST(Windows1252, ConvertsTheUpperHalfAndDropsForeignCharacters) {
    EXPECT_EQ(fromWindows1252("\x80 \xC4\xD6\xDC\xE4\xF6\xFC\xDF"), QStringLiteral("€ ÄÖÜäöüß"));
    EXPECT_EQ(toWindows1252(QStringLiteral("€uro – Ärger")), "\x80uro \x96 \xC4rger");
    EXPECT_FALSE(isRepresentable(QStringLiteral("Łódź")));
    EXPECT_TRUE(isRepresentable(QStringLiteral("Œuvre “Zitat” …")));
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u4E00b")), "ab");
    EXPECT_EQ(windows1252Code(QChar(0x4E00)), -1);
}

TEST(CharSet, SetsHoldExactlyTheirCharacters) {
    struct Case {
        const char* name;
        CharSet set;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"letters", CharSet::letterSet(), QStringLiteral(" &(),-./:;AZ^`az´ÄÖÜäöü"),
         QStringLiteral("09ß'!\"#+<=?@[]_{}~€é\x08")},
        {"digits", CharSet::digitSet(), QStringLiteral("0123456789"),
         QStringLiteral(" aZ-+.,\x08")},
        {"shelf names", CharSet::shelfNameSet(), QStringLiteral(" -AZ^`az´ÄÖÜäöü"),
         QStringLiteral("&(),./:;09ß'\x08")},
        {"any", CharSet::anyText(), QStringLiteral(" 09az€ßÿ~\u00A0"),
         QStringLiteral("\x08\t\n\r\x7F\u0081\u4E00")},
    };
    // Each set must hold every character of in and none of out; a failure reports the set and the
    // hex code.
    for (const Case& c : cases) {
        for (QChar ch : c.in)
            EXPECT_TRUE(c.set.contains(ch))
                << c.name << " lacks U+" << std::hex << int(ch.unicode());
        for (QChar ch : c.out)
            EXPECT_FALSE(c.set.contains(ch))
                << c.name << " holds U+" << std::hex << int(ch.unicode());
    }
    // Code 8 stays out of a set even when it is added on purpose.
    EXPECT_FALSE(CharSet().add(8).contains(8));
}
