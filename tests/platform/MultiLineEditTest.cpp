/*
 * Tests MultiLineEdit through keys typed into it: each line break shows as "\n" while the field
 * text carries "\r\n", the limit counts a break as two characters, and characters the edit refuses
 * stay out, whether typed or pasted.
 */
#include "platform/MultiLineEdit.h"
#include "tests/support/ScriptedSeams.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace katalox;
using katalox::testing::pressKey;
using katalox::testing::typeInto;

TEST(MultiLineEdit, EnterBreaksTheLineAndTextsCarryCrLf) {
    MultiLineEdit edit;
    EXPECT_EQ(edit.lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    typeInto(&edit, QStringLiteral("Erste"));
    pressKey(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typeInto(&edit, QStringLiteral("Zweite\u00A0Zeile"));
    EXPECT_EQ(edit.shownText(), QStringLiteral("Erste\nZweite\u00A0Zeile"));
    EXPECT_EQ(edit.fieldText(), QStringLiteral("Erste\r\nZweite\u00A0Zeile"));

    // setFieldText takes "\r\n" breaks and shows each as one "\n"; fieldText gives them back with
    // the "\r" restored.
    edit.setFieldText(QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(edit.shownText(), QStringLiteral("a\nb\n"));
    EXPECT_EQ(edit.fieldText(), QStringLiteral("a\r\nb\r\n"));
}

TEST(MultiLineEdit, TheLimitCountsALineBreakAsTwo) {
    MultiLineEdit edit;
    // With a limit of 6, "abc" uses 3, the break 2 more and "d" the last place, so "e" is refused.
    edit.setLimit(6);
    typeInto(&edit, QStringLiteral("abc"));
    pressKey(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    typeInto(&edit, QStringLiteral("de"));
    EXPECT_EQ(edit.fieldText(), QStringLiteral("abc\r\nd"));
    pressKey(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(MultiLineEdit::countedLength(edit.shownText()), 6);

    // A line break needs two places: with one left it is refused.
    edit.setFieldText(QStringLiteral("abcde"));
    edit.moveCursor(QTextCursor::End);
    pressKey(&edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(edit.fieldText(), QStringLiteral("abcde"));
}

TEST(MultiLineEdit, RefusedCharactersNeverGetIn) {
    MultiLineEdit edit;
    edit.setLimit(10);
    typeInto(&edit, QStringLiteral("a\x08\u4E00b"));
    EXPECT_EQ(edit.fieldText(), QStringLiteral("ab"));
    // The paste loses the same characters and the tab, then stops at the limit of 10: a, b, c, d,
    // the break as two, then e, f, g, h.
    QGuiApplication::clipboard()->setText(QStringLiteral("c\x08\u4E00d\r\ne\tfghijk"));
    pressKey(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.fieldText(), QStringLiteral("abcd\r\nefgh"));
}
