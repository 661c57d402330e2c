/*
 * Tests the shelf commands (set up, take down, rename), the go-to command and the about box
 * against a FakeHost, with every dialog and message box scripted. The ShelfCommandsTest fixture
 * builds shelf, library-file and work commands on one shared host and starts each test from a new
 * library. Its createShelf and insertWork helpers drive those commands the way a user would and
 * hand back what the host then holds. GeheZuCommand adds browsing over twelve works AB-1 to AB-12.
 * Each dialog expectation must be registered before the command that opens it runs.
 */
#include "mainwindow/BrowseCommands.h"
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/LibraryFileCommands.h"
#include "mainwindow/ShelfCommands.h"
#include "mainwindow/WorkCommands.h"
#include "platform/PrinterObject.h"
#include "tests/mainwindow/FakeHost.h"

#include "tests/mainwindow/MessageScript.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// All command objects take the same host by reference, so a shelf made by ShelfCommands is visible
// to WorkCommands; host is declared first so it is constructed before the members that bind to it.
struct ShelfCommandsTest : ::testing::Test {
    FakeHost host;
    ShelfCommands commands{host};
    LibraryFileCommands files{host};
    WorkCommands works{host};
    ScriptedDialogs dialogs;

    // Every test starts from a new, empty library: EinrichtenCancelled depends on the shelf count
    // starting at 0.
    void SetUp() override { files.neueBibliothek(); }

    void createShelf(const QString& name, const QString& code) {
        // The name and code are captured by value; field 4001 gets the shelf name and 4002 its
        // code.
        dialogs.expect("REGAL_EINRICHTEN", [=](DialogDriver& d) {
            d.type("4001", name);
            d.type("4002", code);
            d.ok();
        });
        commands.regalEinrichten();
    }
    // Returns the Signatur the host's current record holds after einfuegen, e.g. "RO-1" for the
    // first work on Romane, then "RO-2".
    std::string insertWork(std::string_view autoren, std::string_view shelf) {
        works.anlegen();
        host.type(autoren, "Titel", "1990", "Ort", "Verlag");
        host.combo = std::string(shelf);
        works.einfuegen();
        return std::string(fieldText(host.currentRecord, WorkField::Signatur));
    }
};

} // namespace

TEST_F(ShelfCommandsTest, EinrichtenAddsTheShelfAndMarksTheLibrary) {
    // Read before the command so the check counts exactly one updateCommands call made by
    // regalEinrichten itself.
    const int updates = host.updateCommandsCalls;
    createShelf("Romane", "RO");
    EXPECT_EQ(host.lib.shelves.shelfCount(), 1);
    EXPECT_EQ(host.selection, "Romane") << "the first shelf is preselected for a new work";
    EXPECT_EQ(host.names->count(), 1);
    EXPECT_EQ(host.updateCommandsCalls, updates + 1);
    EXPECT_TRUE(host.modifiedFlag);
}

TEST_F(ShelfCommandsTest, EinrichtenCancelledChangesNothing) {
    dialogs.expect("REGAL_EINRICHTEN", [](DialogDriver& d) { d.cancel(); });
    const int updates = host.updateCommandsCalls;
    commands.regalEinrichten();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 0);
    EXPECT_EQ(host.updateCommandsCalls, updates);
    EXPECT_FALSE(host.modifiedFlag);
}

// The code is compared ignoring letter case: a work "ro-1" stands on RO.
TEST_F(ShelfCommandsTest, AbbauenRefusesAShelfThatHoldsAWork) {
    createShelf("Romane", "RO");
    createShelf("Kunst", "KU");
    WorkRecord w;
    w.clear();
    setField(w, WorkField::Autoren, "A");
    setField(w, WorkField::Signatur, "ro-1");
    // The work is stored straight into the catalogue, so its call number keeps the lower-case
    // "ro-1" as set.
    host.lib.catalogue.markNewWork();
    host.lib.catalogue.storeWork(w);
    // Cleared so the later check sees only what regalAbbauen does.
    host.modifiedFlag = false;

    ScriptedMessageBoxes boxes;
    expectStop(boxes, "Das Regal Romane kann erst dann abgebaut werden, wenn sich kein Werk mehr "
                      "auf dem Regal befindet!");
    dialogs.expect("REGAL_ABBAUEN", [](DialogDriver& d) {
        d.choose("4501", "Romane");
        d.ok();
    });
    commands.regalAbbauen();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 2);
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_EQ(boxes.shown().at(0).owner, host.owner);
}

TEST_F(ShelfCommandsTest, AbbauenOfTheLastShelfLeavesNoShelves) {
    createShelf("Romane", "RO");
    host.modifiedFlag = false;
    // With only one shelf there, OK without choosing takes that shelf down.
    dialogs.expect("REGAL_ABBAUEN", [](DialogDriver& d) { d.ok(); });
    commands.regalAbbauen();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 0);
    EXPECT_TRUE(host.names->empty());
    EXPECT_TRUE(host.modifiedFlag);
}

TEST_F(ShelfCommandsTest, UmbenennenKeepsTheCallNumbersAndTheComboShowsTheNewName) {
    createShelf("Romane", "RO");
    ASSERT_EQ(insertWork("Mann", "Romane"), "RO-1");
    host.modifiedFlag = false;
    dialogs.expect("REGAL_UMBENENNEN", [](DialogDriver& d) {
        d.type("4500", "Belletristik");
        d.ok();
    });
    commands.regalUmbenennen();
    EXPECT_TRUE(host.modifiedFlag);
    EXPECT_EQ(host.combo, "Belletristik");
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "RO-1");
    // The shelf keeps its code RO after the rename, so numbering on it continues at RO-2.
    EXPECT_EQ(insertWork("Zola", "Belletristik"), "RO-2");
}

struct GeheZuCommand : ShelfCommandsTest {
    BrowseCommands browsing{host};

    void SetUp() override {
        ShelfCommandsTest::SetUp();
        createShelf("Anfang", "AB");
        for (int i = 1; i <= 12; ++i)
            insertWork("Autor" + std::to_string(100 + i), "Anfang");
        // Reset so each test counts only the showWork calls made by geheZu.
        host.showWorkCalls = 0;
    }
    // Field 3031 takes the text; button "1" is OK and "2" is cancel.
    void goTo(const QString& text, const char* button = "1") {
        dialogs.expect("GEHEZU", [=](DialogDriver& d) {
            d.type("3031", text);
            d.press(button);
        });
        browsing.geheZu();
    }
};

TEST_F(GeheZuCommand, FindsTheWholeCallNumberIgnoringLetterCase) {
    goTo("ab-1");
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-1");
    EXPECT_EQ(host.lastStatus(), Status::Ok);
    EXPECT_EQ(host.showWorkCalls, 1);
    goTo("AB-12");
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Autoren), "Autor112");
}

TEST_F(GeheZuCommand, AnUnknownCallNumberIsReportedAndTheWorkStays) {
    goTo("AB-11");
    ScriptedMessageBoxes boxes;
    // "AB-" is only the start of existing call numbers and finds nothing: the whole call number
    // must match.
    expectStop(boxes, "Kein Werk mit der Signatur AB- in der Bibliothek BUECHER.KXB vorhanden!");
    goTo("AB-");
    EXPECT_EQ(host.lastStatus(), Status::SignaturNotFound);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-11");
}

// Cancel and an empty text find nothing and say nothing, but the fields are
// rewritten from the current work: typed text is gone.
TEST_F(GeheZuCommand, CancelOrAnEmptyTextOnlyRewritesTheFields) {
    // First pass cancels with "AB-3" typed, second presses OK with no text; both must leave Titel
    // back at "Titel".
    for (const char* button : {"2", "1"}) {
        setField(host.fields, WorkField::Titel, "getippt");
        goTo(button[0] == '2' ? "AB-3" : "", button);
        EXPECT_EQ(host.lastStatus(), Status::Ok);
        EXPECT_EQ(fieldText(host.fields, WorkField::Titel), "Titel") << button;
    }
}

TEST(UeberProgramm, RunsTheAboutBox) {
    FakeHost host;
    PrinterObject noPrinter("");
    CommandDispatcher dispatcher(host, noPrinter);
    ScriptedDialogs dialogs;
    dialogs.expect("ABOUTBOX", [](DialogDriver& d) { d.ok(); });
    // A dispatcher with a printer object built from an empty profile still runs command 106 and
    // returns true.
    EXPECT_TRUE(dispatcher.perform(106));
    EXPECT_EQ(host.updateCommandsCalls, 0) << "the about box changes nothing";
}
