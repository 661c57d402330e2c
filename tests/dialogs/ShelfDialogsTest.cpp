#include "RegalAbbauenDialog.h"
#include "RegalEinrichtenDialog.h"
#include "RegalUmbenennenDialog.h"

#include "../ModalScript.h"
#include "../ScriptedMessages.h"

#include <QComboBox>

using namespace katalox;
using namespace katalox::test;

namespace {

const QString kMissingName =
    QStringLiteral("Zum Einrichten eines Regales fehlt noch der Regalname!");
const QString kMissingCode = QStringLiteral(
    "Zum Einrichten eines Regales fehlt noch die Regalkurz- bezeichnung bestehend aus zwei "
    "Buchstaben!");
QString inUse(const QString& name, const QString& code) {
    return QStringLiteral("Ein Regal mit dem Namen ") + name +
           QStringLiteral(" und/oder der Kurzbezeichnung ") + code +
           QStringLiteral(" wurde bereits eingerichtet! Bitte ändern!");
}

struct ShelfDialogs : ::testing::Test {
    ShelfList shelves;
    SortedTextCollection names;
    void SetUp() override {
        shelves.newShelfList();
        shelves.insertShelf(makeShelf("Romane", "RO", "3"));
        shelves.insertShelf(makeShelf("Kunst", "KU", "7"));
        shelves.fillShelfNames(names);
    }
};

} // namespace

TEST_F(ShelfDialogs, EinrichtenFormHasItsControlsAndCaption) {
    RegalEinrichtenDialog dialog(shelves, nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_EINRICHTEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal einrichten");
    auto* name = control<QLineEdit>(dialog, "4001");
    auto* code = control<QLineEdit>(dialog, "4002");
    ASSERT_TRUE(name && code);
    EXPECT_EQ(name->accessibleName(), "Name:");
    EXPECT_EQ(code->accessibleName(), "Kurzbezeichnung:");
    EXPECT_EQ(name->maxLength(), 29);
    EXPECT_EQ(code->maxLength(), 2);
    for (const char* n : {"1", "2", "102", "103"})
        EXPECT_NE(dialog.findChild<QWidget*>(n), nullptr) << n;
}

// Each refusal names the problem, keeps the dialog open and puts the focus on
// the field to correct; nothing reaches the shelf list.
TEST_F(ShelfDialogs, EinrichtenRefusesIncompleteOrTakenInput) {
    struct Case {
        QString name, code, message;
        const char* focus;
    } const cases[] = {
        {"", "AB", kMissingName, "4001"},
        {" - -", "AB", kMissingName, "4001"},
        {"Lyrik", "A", kMissingCode, "4002"},
        {"Lyrik", "", kMissingCode, "4002"},
        {"KUNST", "AB", inUse("KUNST", "AB"), "4002"},
        {"Lyrik", "ku", inUse("Lyrik", "ku"), "4002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + "/" + c.code.toStdString());
        ScriptedMessages boxes;
        boxes.expectStop(c.message);
        ModalScript script;
        RegalEinrichtenDialog dialog(shelves, nullptr);
        script.then([&](QDialog& d) {
            setEditText(d, "4001", c.name);
            setEditText(d, "4002", c.code);
            press(d, "1");
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_EQ(focusedControl(d), c.focus);
            press(d, "2");
        });
        EXPECT_EQ(runModal(dialog), QDialog::Rejected);
        EXPECT_TRUE(dialog.cancelled());
        EXPECT_EQ(shelves.shelfCount(), 2);
        EXPECT_EQ(boxes.owners().at(0), &dialog);
    }
}

TEST_F(ShelfDialogs, EinrichtenAfterARefusalAnEmptiedNameIsMissingAgain) {
    ScriptedMessages boxes;
    boxes.expectStop(inUse("Kunst", "XY")).expectStop(kMissingName);
    ModalScript script;
    RegalEinrichtenDialog dialog(shelves, nullptr);
    script.then([](QDialog& d) {
        setEditText(d, "4001", "Kunst");
        setEditText(d, "4002", "XY");
        press(d, "1");
        setEditText(d, "4001", "");
        press(d, "1");
        EXPECT_EQ(focusedControl(d), "4001");
        press(d, "2");
    });
    runModal(dialog);
}

TEST_F(ShelfDialogs, EinrichtenCreatesTheShelfWithNumberZeroAndANewNameList) {
    ModalScript script;
    RegalEinrichtenDialog dialog(shelves, nullptr);
    script.then([](QDialog& d) {
        setEditText(d, "4001", " Alte Drucke");
        setEditText(d, "4002", "AD");
        press(d, "1");
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.cancelled());
    ASSERT_EQ(shelves.shelfCount(), 3);
    // the name as typed, blanks included
    EXPECT_EQ(shelves.collection()->at(0), std::string(" Alte Drucke\bAD\b0"));
    auto list = dialog.takeShelfNames();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(dialog.shelfSelection(), " Alte Drucke");
}

TEST_F(ShelfDialogs, EinrichtenCancelChangesNothing) {
    ModalScript script;
    RegalEinrichtenDialog dialog(shelves, nullptr);
    script.then([](QDialog& d) {
        setEditText(d, "4001", "Lyrik");
        setEditText(d, "4002", "LY");
        press(d, "2");
    });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);
    EXPECT_TRUE(dialog.cancelled());
    EXPECT_EQ(shelves.shelfCount(), 2);
}

TEST_F(ShelfDialogs, AbbauenOpensWithTheFirstNameAndHandsBackTheChoice) {
    RegalAbbauenDialog dialog(names, "Romane", nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_ABBAUEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal abbauen");
    auto* list = control<QComboBox>(dialog, "4501");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->accessibleName(), "Name:");
    EXPECT_EQ(list->count(), 2);
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentText(), "Kunst");

    ModalScript script;
    script.then([](QDialog& d) {
        chooseItem(d, "4501", "Romane");
        press(d, "1");
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.cancelled());
    EXPECT_EQ(dialog.chosenName(), "Romane");
}

TEST_F(ShelfDialogs, AbbauenCancelSetsTheCancelledFlag) {
    RegalAbbauenDialog dialog(names, "", nullptr);
    ModalScript script;
    script.then([](QDialog& d) { press(d, "2"); });
    runModal(dialog);
    EXPECT_TRUE(dialog.cancelled());
    EXPECT_TRUE(dialog.chosenName().empty());
}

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
        ScriptedMessages boxes;
        boxes.expectStop(c.message);
        ModalScript script;
        RegalUmbenennenDialog dialog(shelves, names, "", nullptr);
        script.then([&](QDialog& d) {
            EXPECT_EQ(control<QLineEdit>(d, "4500")->text(), "");
            setEditText(d, "4500", c.newName);
            press(d, "1");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(focusedControl(d), "4500");
            press(d, "2");
        });
        runModal(dialog);
        EXPECT_TRUE(dialog.cancelled());
        EXPECT_EQ(shelves.findShelfIndex("Kunst"), 0);
    }
}

TEST_F(ShelfDialogs, UmbenennenKeepsCodeAndLastNumber) {
    ModalScript script;
    RegalUmbenennenDialog dialog(shelves, names, "", nullptr);
    EXPECT_EQ(dialog.objectName(), "REGAL_UMBENENNEN");
    EXPECT_EQ(dialog.windowTitle(), "Regal umbenennen");
    EXPECT_EQ(control<QComboBox>(dialog, "4501")->accessibleName(), "Alter Name:");
    EXPECT_EQ(control<QLineEdit>(dialog, "4500")->accessibleName(), "Neuer Name:");
    script.then([](QDialog& d) {
        chooseItem(d, "4501", "Romane");
        setEditText(d, "4500", "Belletristik");
        press(d, "1");
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.cancelled());
    EXPECT_FALSE(shelves.shelfNameExists("Romane"));
    const auto shelf = shelves.takeShelfCode("Belletristik");
    EXPECT_EQ(shelf.code, "RO");
    EXPECT_EQ(shelf.number, 3);
}
