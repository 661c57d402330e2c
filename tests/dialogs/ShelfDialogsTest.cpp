/*
 * These tests cover the dialogs that set up, remove and rename a shelf, working on a two-shelf
 * ShelfList built by the fixture. Each test registers a script under the dialog's object name, and
 * runModal runs the dialog while the script types, chooses and presses OK or Cancel.
 * ScriptedMessageBoxes holds the stop messages a case expects and records those shown, with their
 * owner. The checks cover the input filters, each refusal with the field it focuses, and what
 * reaches the shelf list and its name collection afterwards.
 */
#include "dialogs/RegalAbbauenDialog.h"
#include "dialogs/RegalEinrichtenDialog.h"
#include "dialogs/RegalUmbenennenDialog.h"

#include "tests/support/ScriptedSeams.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

const QString kMissingName =
    QStringLiteral("Zum Einrichten eines Regales fehlt noch der Regalname!");
const QString kMissingCode = QStringLiteral(
    "Zum Einrichten eines Regales fehlt noch die Regalkurz- bezeichnung bestehend aus zwei "
    "Buchstaben!");
// The name and code are inserted as given; callers pass the code in capitals, because the dialog
// reports the capitalised code (the "ku" case expects "KU").
QString inUse(const QString& name, const QString& code) {
    return QStringLiteral("Ein Regal mit dem Namen ") + name +
           QStringLiteral(" und/oder der Kurzbezeichnung ") + code +
           QStringLiteral(" wurde bereits eingerichtet! Bitte ändern!");
}
// Every refusal in these dialogs is a Stop box titled ACHTUNG with only OK, and the script answers
// OK.
void expectStop(ScriptedMessageBoxes& boxes, const QString& text) {
    boxes.expect(text, QStringLiteral("ACHTUNG"), MessageIcon::Stop, MessageButtons::Ok,
                 MessageAnswer::Ok);
}
// An empty string when nothing has focus, so a comparison fails with a readable value instead of
// dereferencing null.
QString focused(DialogDriver& d) {
    QWidget* w = d.dialog().focusWidget();
    return w ? w->objectName() : QString();
}
// The same guard for a numbered control that is missing or is not a line edit.
QString textOf(DialogDriver& d, const char* number) {
    auto* edit = d.control<QLineEdit>(QString::fromLatin1(number));
    return edit ? edit->text() : QString();
}

// The shelves Kunst (KU, last number 7) and Romane (RO, 3).
struct ShelfDialogs : ::testing::Test {
    ShelfList shelves;
    SortedTextCollection names;
    ScriptedDialogs dialogs;
    void SetUp() override {
        shelves.newShelfList();
        shelves.insertShelf(makeShelf("Romane", "RO", "3"));
        shelves.insertShelf(makeShelf("Kunst", "KU", "7"));
        shelves.fillShelfNames(names);
    }
};

} // namespace

// The name field takes at most 29 characters and the code field at most 2. Controls 1, 2, 102 and
// 103 must exist under those names.
TEST_F(ShelfDialogs, EinrichtenFormHasItsControlsAndCaption) {
    RegalEinrichtenDialog dialog(shelves, nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_EINRICHTEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal einrichten");
    auto* name = dialog.findChild<QLineEdit*>("4001");
    auto* code = dialog.findChild<QLineEdit*>("4002");
    ASSERT_TRUE(name && code);
    EXPECT_EQ(name->accessibleName(), "Name:");
    EXPECT_EQ(code->accessibleName(), "Kurzbezeichnung:");
    EXPECT_EQ(name->maxLength(), 29);
    EXPECT_EQ(code->maxLength(), 2);
    for (const char* n : {"1", "2", "102", "103"})
        EXPECT_NE(dialog.findChild<QWidget*>(n), nullptr) << n;
}

// Typing goes through the input rules: the shelf-name set and the picture "&&".
TEST_F(ShelfDialogs, EinrichtenFieldsTakeOnlyTheirCharacters) {
    // In the name field, "Bücher 7ß-´Ä^" loses only the digit and ß; blank, hyphen, accent, Ä and
    // caret stay. In the code field, "k1-" keeps only "K": the letter is capitalised and the digit
    // and hyphen are refused. retype replaces the text, so "ku" gives "KU".
    RegalEinrichtenDialog dialog(shelves, nullptr);
    dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
        d.type("4001", "Bücher 7ß-´Ä^");
        EXPECT_EQ(textOf(d, "4001"), "Bücher -´Ä^");
        d.type("4002", "k1-");
        EXPECT_EQ(textOf(d, "4002"), "K");
        d.retype("4002", "ku");
        EXPECT_EQ(textOf(d, "4002"), "KU");
        d.cancel();
    });
    runModal(dialog);
}

// Each refusal names the problem, keeps the dialog open and puts the focus on
// the field to correct; nothing reaches the shelf list.
TEST_F(ShelfDialogs, EinrichtenRefusesIncompleteOrTakenInput) {
    // A name made only of blanks and hyphens counts as missing. A code of fewer than two letters
    // counts as missing. "KUNST" clashes with Kunst although the case differs, and "ku" clashes
    // with KU. Both clashes put the focus on the code field. Each case uses a fresh dialog and
    // fresh boxes, and first moves the focus to control 2, so the focus check cannot pass on
    // leftover focus.
    struct Case {
        QString name, code, message;
        const char* focus;
    } const cases[] = {
        {"", "AB", kMissingName, "4001"},
        {" - -", "AB", kMissingName, "4001"},
        {"Lyrik", "A", kMissingCode, "4002"},
        {"Lyrik", "", kMissingCode, "4002"},
        {"KUNST", "AB", inUse("KUNST", "AB"), "4002"},
        {"Lyrik", "ku", inUse("Lyrik", "KU"), "4002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.code.toStdString());
        ScriptedMessageBoxes boxes;
        expectStop(boxes, c.message);
        ScriptedDialogs caseDialogs;
        RegalEinrichtenDialog dialog(shelves, nullptr);
        caseDialogs.expect("REGAL_EINRICHTEN", [&](DialogDriver& d) {
            d.focus("2");
            d.retype("4001", c.name);
            d.retype("4002", c.code);
            d.ok();
            EXPECT_TRUE(d.dialog().isVisible()) << "the dialog stays open";
            EXPECT_EQ(focused(d), c.focus);
            d.cancel();
        });
        EXPECT_EQ(runModal(dialog), QDialog::Rejected);
        EXPECT_EQ(shelves.shelfCount(), 2);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].owner, &dialog);
    }
}

// The first OK is refused because the name Kunst is taken. Emptying the name afterwards must give
// the missing-name message, focused on the name field, rather than the earlier refusal.
TEST_F(ShelfDialogs, EinrichtenAfterARefusalAnEmptiedNameIsMissingAgain) {
    ScriptedMessageBoxes boxes;
    expectStop(boxes, inUse("Kunst", "XY"));
    expectStop(boxes, kMissingName);
    RegalEinrichtenDialog dialog(shelves, nullptr);
    dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
        d.type("4001", "Kunst");
        d.type("4002", "xy");
        d.ok();
        d.retype("4001", "");
        d.ok();
        EXPECT_EQ(focused(d), "4001");
        d.cancel();
    });
    runModal(dialog);
}

// The new record is stored as name, backspace, code, backspace, last number. The leading blank of
// the name is kept, the code is in capitals and the number starts at 0. takeShelfNames hands over
// a new collection of all three names, and the new name becomes the selection.
TEST_F(ShelfDialogs, EinrichtenCreatesTheShelfWithNumberZeroAndANewNameList) {
    RegalEinrichtenDialog dialog(shelves, nullptr);
    dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
        d.type("4001", " Alte Drucke");
        d.type("4002", "ad");
        d.ok();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    ASSERT_EQ(shelves.shelfCount(), 3);
    // the name as typed, blanks included; the code in capitals
    EXPECT_EQ(shelves.collection()->at(0), std::string(" Alte Drucke\bAD\b0"));
    auto list = dialog.takeShelfNames();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(dialog.shelfSelection(), " Alte Drucke");
}

TEST_F(ShelfDialogs, EinrichtenCancelChangesNothing) {
    RegalEinrichtenDialog dialog(shelves, nullptr);
    dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) {
        d.type("4001", "Lyrik");
        d.type("4002", "L");
        d.cancel();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    EXPECT_EQ(shelves.shelfCount(), 2);
}

// The third argument names Romane, yet the list opens on Kunst, the first of the sorted names.
// Choosing Romane and pressing OK hands it back through chosenName.
TEST_F(ShelfDialogs, AbbauenOpensWithTheFirstNameAndHandsBackTheChoice) {
    RegalAbbauenDialog dialog(names, "Romane", nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_ABBAUEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal abbauen");
    auto* list = dialog.findChild<QComboBox*>("4501");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->accessibleName(), "Name:");
    EXPECT_EQ(list->count(), 2);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentText(), "Kunst");

    dialogs.expect("REGAL_ABBAUEN", [](DialogDriver& d) {
        d.choose("4501", "Romane");
        d.ok();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenName(), "Romane");
}

// With no preselection and a cancel, the result is Rejected and no name is handed back.
TEST_F(ShelfDialogs, AbbauenCancelIsRejectedWithoutAChoice) {
    RegalAbbauenDialog dialog(names, "", nullptr);
    dialogs.expect("REGAL_ABBAUEN", [](DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    EXPECT_TRUE(dialog.chosenName().empty());
}

// The old-name list opens on Kunst, so the missing-name message names that shelf. "KUNST", the
// shelf's own name in capitals, and "romane", the other shelf in lower case, are both refused, and
// the message quotes the name as typed. The focus is first moved to the old-name list, so landing
// back on 4500 proves the refusal moved it. Kunst stays at index 0.
TEST_F(ShelfDialogs, UmbenennenRefusesAMissingOrTakenNameIncludingItsOwnInAnotherCase) {
    struct Case {
        QString newName, message;
    } const cases[] = {
        {"", "Zum Umbenennen des Regales Kunst fehlt noch ein neuer Regalname!"},
        {"  -", "Zum Umbenennen des Regales Kunst fehlt noch ein neuer Regalname!"},
        {"KUNST", "Ein Regal mit dem Namen KUNST wurde bereits eingerichtet! Bitte ändern!"},
        {"romane", "Ein Regal mit dem Namen romane wurde bereits eingerichtet! Bitte ändern!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName.toStdString());
        ScriptedMessageBoxes boxes;
        expectStop(boxes, c.message);
        ScriptedDialogs caseDialogs;
        RegalUmbenennenDialog dialog(shelves, names, "", nullptr);
        caseDialogs.expect("REGAL_UMBENENNEN", [&](DialogDriver& d) {
            EXPECT_EQ(textOf(d, "4500"), "");
            d.focus("4501");
            d.type("4500", c.newName);
            d.ok();
            EXPECT_TRUE(d.dialog().isVisible());
            EXPECT_EQ(focused(d), "4500");
            d.cancel();
        });
        EXPECT_EQ(runModal(dialog), QDialog::Rejected);
        EXPECT_EQ(shelves.findShelfIndex("Kunst"), 0);
    }
}

// After the rename, the old name is gone, and the shelf found under the new name still carries
// code RO and last number 3.
TEST_F(ShelfDialogs, UmbenennenKeepsCodeAndLastNumber) {
    RegalUmbenennenDialog dialog(shelves, names, "", nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_UMBENENNEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal umbenennen");
    EXPECT_EQ(dialog.findChild<QComboBox*>("4501")->accessibleName(), "Alter Name:");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("4500")->accessibleName(), "Neuer Name:");
    dialogs.expect("REGAL_UMBENENNEN", [](DialogDriver& d) {
        d.choose("4501", "Romane");
        d.type("4500", "Belletristik");
        d.ok();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(shelves.shelfNameExists("Romane"));
    const auto shelf = shelves.takeShelfCode("Belletristik");
    EXPECT_EQ(shelf.code, "RO");
    EXPECT_EQ(shelf.number, 3);
}

// The lists keep their names in alphabetical order themselves (umlauts beside
// their letters), as the main window's shelf combobox does, and select the
// first name of the shelf-name list.
TEST(ShelfDialogLists, SortTheirNamesAlphabeticallyAndSelectTheFirstName) {
    // Three shelves are inserted out of order, one of them with an escaped first byte. Both
    // dialogs must list them in the expected order and open on the first one.
    ShelfList shelves;
    shelves.newShelfList();
    for (const auto& [name, code] : {std::pair{"Zeitschriften", "ZS"},
                                     std::pair{"\xDC"
                                               "bersetzungen",
                                               "UE"},
                                     std::pair{"Romane", "RO"}})
        shelves.insertShelf(makeShelf(name, code));
    SortedTextCollection names;
    shelves.fillShelfNames(names);
    const QStringList expected = {"Romane", "Übersetzungen", "Zeitschriften"};
    RegalAbbauenDialog abbauen(names, "", nullptr);
    RegalUmbenennenDialog umbenennen(shelves, names, "", nullptr);
    for (QDialog* dialog : {static_cast<QDialog*>(&abbauen), static_cast<QDialog*>(&umbenennen)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        auto* list = dialog->findChild<QComboBox*>("4501");
        ASSERT_TRUE(list);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, expected);
        EXPECT_EQ(list->currentText(), "Romane");
    }
}
