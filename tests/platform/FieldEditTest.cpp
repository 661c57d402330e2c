/*
 * Tests how FieldEdit filters input. A character set or a picture, set by applyRule, decides which
 * typed keys are kept and caps the length. A picture also upper-cases letters and puts in the
 * dash. setFieldText shows program text without filtering, and ruleMessage reports what breaks the
 * rule. A small dialog checks that leaving a broken field by Tab shows a "Validator" box and
 * returns the focus, while a move towards the OK button, or after setCheckOnLeave(false), does
 * not. Parameterised tests type the shared call-number and shelf-code tables through the pictures
 * and check the results against isShelfCode and formSignatur.
 */
#include "platform/FieldEdit.h"
#include "platform/FieldValidators.h"
#include "platform/Windows1252.h"

#include "core/InputRules.h"
#include "core/Signatur.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/SignaturCases.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace katalox;
using katalox::testing::pressKey;
using katalox::testing::ScriptedMessageBoxes;
using katalox::testing::typeInto;

namespace {

// Any sets no set or picture, so the field keeps its default rule. In the cases that rule drops
// the CJK character and the backspace control and keeps the dash and the euro sign.
enum class Rule { Letters, Digits, ShelfName, Any, CallNumber, ShelfCode };

void applyRule(FieldEdit& edit, Rule rule) {
    switch (rule) {
    case Rule::Letters:
        edit.setCharSet(CharSet::letterSet());
        break;
    case Rule::Digits:
        edit.setCharSet(CharSet::digitSet());
        break;
    case Rule::ShelfName:
        edit.setCharSet(CharSet::shelfNameSet());
        break;
    case Rule::Any:
        break;
    case Rule::CallNumber:
        edit.setPicture(QString::fromLatin1(kSignaturPicture));
        break;
    case Rule::ShelfCode:
        edit.setPicture(QString::fromLatin1(kShelfCodePicture));
        break;
    }
}

} // namespace

TEST(FieldEdit, TypingKeepsOnlyWhatTheRuleTakes) {
    struct Case {
        Rule rule;
        int maxLength;
        QString typed;
        QString shown;
    };
    // The cases show which keys are dropped: digits, the apostrophe and ß under Letters; & and
    // digits under ShelfName. Picture fields upper-case letters, insert the dash after two letters
    // and drop digits typed before them, so "1a2b" gives "AB-". They also drop digits beyond four.
    const Case cases[] = {
        {Rule::Letters, 59, QStringLiteral("Goethe1, J. W."), QStringLiteral("Goethe, J. W.")},
        {Rule::Letters, 59, QStringLiteral("Müller'sß Ärger"), QStringLiteral("Müllers Ärger")},
        {Rule::Digits, 4, QStringLiteral("19a85"), QStringLiteral("1985")},
        {Rule::Digits, 4, QStringLiteral("123456"), QStringLiteral("1234")},
        {Rule::ShelfName, 29, QStringLiteral("Kunst & Bau-2"), QStringLiteral("Kunst  Bau-")},
        {Rule::Any, 59, QStringLiteral("Ein \u4E00Titel\x08 – 2€"),
         QStringLiteral("Ein Titel – 2€")},
        {Rule::Any, 59, QString(60, QLatin1Char('x')), QString(59, QLatin1Char('x'))},
        {Rule::CallNumber, 9, QStringLiteral("ro12"), QStringLiteral("RO-12")},
        {Rule::CallNumber, 9, QStringLiteral("ab"), QStringLiteral("AB-")},
        {Rule::CallNumber, 9, QStringLiteral("ab-1234567"), QStringLiteral("AB-1234")},
        {Rule::CallNumber, 9, QStringLiteral("1a2b"), QStringLiteral("AB-")},
        {Rule::CallNumber, 9, QStringLiteral("äx"), QStringLiteral("ÄX-")},
        {Rule::ShelfCode, 2, QStringLiteral("k1u"), QStringLiteral("KU")},
        {Rule::ShelfCode, 2, QStringLiteral("-ro"), QStringLiteral("RO")},
    };
    for (const Case& c : cases) {
        FieldEdit edit;
        applyRule(edit, c.rule);
        // The length cap also holds for Any: 60 typed x give 59.
        edit.setMaxLength(c.maxLength);
        typeInto(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown) << c.typed.toStdString();
    }
}

// Backspace after "AB-" removes only the inserted dash, and the second one removes B. Typing c7
// then brings the dash back, giving AC-7.
TEST(FieldEdit, BackspaceRemovesTheInsertedDash) {
    FieldEdit edit;
    edit.setPicture(QStringLiteral("&&-####"));
    typeInto(&edit, QStringLiteral("ab"));
    ASSERT_EQ(edit.text(), QStringLiteral("AB-"));
    pressKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("AB"));
    pressKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("A"));
    typeInto(&edit, QStringLiteral("c7"));
    EXPECT_EQ(edit.text(), QStringLiteral("AC-7"));
}

// Program text containing a digit is shown as set. Typing a3 still adds only the letter, and
// ruleMessage reports the digit already in the text.
TEST(FieldEdit, ProgramTextIsShownAsItIsAndStaysEditable) {
    FieldEdit edit;
    edit.setCharSet(CharSet::letterSet());
    edit.setFieldText(QStringLiteral("Band 2"));
    EXPECT_EQ(edit.text(), QStringLiteral("Band 2"));
    typeInto(&edit, QStringLiteral("a3"));
    EXPECT_EQ(edit.text(), QStringLiteral("Band 2a"));
    EXPECT_EQ(edit.ruleMessage(), QStringLiteral("Invalid character in input"));
}

// An empty call number yields no message, while "AB-" and "K" fail their pictures. The picture
// message puts the picture on its own indented line.
TEST(FieldEdit, LeaveMessages) {
    struct Case {
        Rule rule;
        QString text;
        QString message;
    };
    const QString invalid = QStringLiteral("Invalid character in input");
    const Case cases[] = {
        {Rule::Letters, QStringLiteral("Goethe"), QString()},
        {Rule::Letters, QStringLiteral("Goethe 2"), invalid},
        {Rule::Digits, QStringLiteral("12a"), invalid},
        {Rule::Any, QStringLiteral("x\x08y"), invalid},
        {Rule::CallNumber, QString(), QString()},
        {Rule::CallNumber, QStringLiteral("AB-1"), QString()},
        {Rule::CallNumber, QStringLiteral("AB-1234"), QString()},
        {Rule::CallNumber, QStringLiteral("AB-"),
         QStringLiteral("Input does not conform to picture:\n    &&-####")},
        {Rule::ShelfCode, QStringLiteral("K"),
         QStringLiteral("Input does not conform to picture:\n    &&")},
        {Rule::ShelfCode, QStringLiteral("KU"), QString()},
    };
    for (const Case& c : cases) {
        FieldEdit edit;
        applyRule(edit, c.rule);
        edit.setFieldText(c.text);
        EXPECT_EQ(edit.ruleMessage(), c.message) << c.text.toStdString();
    }
}

// Complete needs two letters, the dash and one to four digits. isComplete does not upper-case, so
// "ab-12" is not complete.
TEST(PictureValidator, CallNumbersOfOneToFourDigitsAreComplete) {
    PictureValidator v(QStringLiteral("&&-####"));
    EXPECT_FALSE(v.isComplete(QStringLiteral("AB")));
    EXPECT_FALSE(v.isComplete(QStringLiteral("AB-")));
    EXPECT_TRUE(v.isComplete(QStringLiteral("AB-7")));
    EXPECT_TRUE(v.isComplete(QStringLiteral("AB-1234")));
    EXPECT_FALSE(v.isComplete(QStringLiteral("ab-12")));
}

namespace {

// The edits and buttons have the dialog as parent, so they are destroyed with it. The dialog is
// shown and made active so that setFocus moves the real focus.
struct CheckedDialog {
    QDialog dialog;
    FieldEdit* name = new FieldEdit(&dialog);
    FieldEdit* code = new FieldEdit(&dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QPushButton* other = new QPushButton(QStringLiteral("Hilfe"), &dialog);

    CheckedDialog() {
        name->setObjectName(QStringLiteral("4001"));
        code->setObjectName(QStringLiteral("4002"));
        ok->setObjectName(QStringLiteral("1"));
        code->setPicture(QStringLiteral("&&"));
        name->setCharSet(CharSet::shelfNameSet());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
};

} // namespace

// "k" does not fill the two-letter picture, so tabbing to name shows the scripted box and puts the
// focus back on code. After "u" the text is KU and the focus may leave without a second box.
TEST(FieldEdit, LeavingABrokenFieldShowsTheMessageAndReturnsTheFocus) {
    CheckedDialog d;
    typeInto(d.code, QStringLiteral("k"));
    d.code->setFocus();
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("Input does not conform to picture:\n    &&"),
                 QStringLiteral("Validator"), MessageIcon::Exclamation, MessageButtons::Ok,
                 MessageAnswer::Ok);
    d.name->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.code);
    EXPECT_EQ(boxes.pending(), 0);

    // Completed, the field lets the focus go.
    typeInto(d.code, QStringLiteral("u"));
    d.name->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.name);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// "Kunst2" breaks the shelf-name set. A mouse move to OK shows nothing, and neither does a Tab
// once the check is off. With the check on again, Tab shows the message and the focus stays on
// name.
TEST(FieldEdit, NoCheckTowardsOkOrAfterRelease) {
    CheckedDialog d;
    d.name->setFieldText(QStringLiteral("Kunst2"));
    d.name->setFocus();
    ScriptedMessageBoxes boxes; // none expected
    d.ok->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.ok);

    d.name->setFocus();
    d.name->setCheckOnLeave(false);
    d.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.other);

    d.name->setFocus();
    d.name->setCheckOnLeave(true);
    boxes.expect(QStringLiteral("Invalid character in input"), QStringLiteral("Validator"),
                 MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok);
    d.other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.name);
}

namespace {

// Typed key by key into a field with the picture: what it shows, and whether
// that fills the picture.
std::pair<std::string, bool> typedThrough(const char* picture, int maxLength, const char* text) {
    FieldEdit edit;
    edit.setPicture(QString::fromLatin1(picture));
    edit.setMaxLength(maxLength);
    typeInto(&edit, fromWindows1252(text));
    // An empty text has no rule message, so complete also requires a non-empty text.
    return {toWindows1252(edit.text()), !edit.text().isEmpty() && edit.ruleMessage().isEmpty()};
}

class CallNumberField : public ::testing::TestWithParam<katalox::testing::SignaturCase> {};

TEST_P(CallNumberField, TypingGivesWhatTheTableSays) {
    const auto& c = GetParam();
    // Nine characters fit the call-number picture: two letters, the dash and four digits.
    const auto [shown, complete] = typedThrough(kSignaturPicture, 9, c.text);
    EXPECT_EQ(shown, c.typed);
    EXPECT_EQ(complete, c.typedComplete);
    // A complete text is the grammar's form of what was typed, but for the
    // number: the field leaves that to the look-up.
    if (complete) {
        // Only the shelf code and its dash are compared with formSignatur. The digits are left to
        // the look-up.
        EXPECT_TRUE(isShelfCode(shown.substr(0, 2)));
        EXPECT_EQ(shown.substr(0, 3), formSignatur(shown.substr(0, 2)) + "-");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CallNumberField,
                         ::testing::ValuesIn(katalox::testing::kSignaturCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

class ShelfCodeField : public ::testing::TestWithParam<katalox::testing::ShelfCodeCase> {};

TEST_P(ShelfCodeField, TypingGivesWhatTheTableSays) {
    const auto& c = GetParam();
    const auto [shown, complete] = typedThrough(kShelfCodePicture, 2, c.text);
    EXPECT_EQ(shown, c.typed);
    EXPECT_EQ(complete, c.typedComplete);
    // The code field's complete texts are exactly the grammar's shelf codes.
    EXPECT_EQ(complete, isShelfCode(shown));
}

INSTANTIATE_TEST_SUITE_P(Table, ShelfCodeField,
                         ::testing::ValuesIn(katalox::testing::kShelfCodeCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace

// Every character of Windows-1252 typed twice into the code field: a letter
// gives the code the grammar forms of it, anything else is refused.
TEST(PictureValidator, TheCodeFieldFormsCodesAsTheGrammarDoes) {
    // Codes run from 1 to 255. Those that fromWindows1252 does not turn into two characters are
    // skipped.
    int letters = 0;
    for (int code = 1; code < 256; ++code) {
        const std::string twice(2, static_cast<char>(code));
        const QString typed = fromWindows1252(twice);
        if (typed.size() != 2)
            continue; // no character
        PictureValidator v(QString::fromLatin1(kShelfCodePicture));
        QString input = typed;
        // The cursor sits at the end, as it would after typing both characters.
        int pos = 2;
        const QValidator::State state = v.validate(input, pos);
        if (isPictureLetter(static_cast<unsigned char>(code))) {
            ++letters;
            EXPECT_EQ(state, QValidator::Acceptable) << code;
            EXPECT_EQ(toWindows1252(input), formSignatur(twice)) << code;
            EXPECT_TRUE(isShelfCode(toWindows1252(input))) << code;
        } else {
            EXPECT_EQ(state, QValidator::Invalid) << code;
        }
    }
    // The number of codes counted as picture letters must equal this fixed sum.
    EXPECT_EQ(letters, 52 + 11 + 62);
}
