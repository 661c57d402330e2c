#include "EditingCommands.h"
#include "FakeHost.h"

#include "../ModalScript.h"
#include "../ScriptedMessages.h"

using namespace katalox;
using namespace katalox::test;

namespace {

struct ShelfCommands : ::testing::Test {
    FakeHost host;
    EditingCommands commands{host};
    ModalScript script;

    void SetUp() override { commands.neueBibliothek(); }

    void createShelf(const QString& name, const QString& code) {
        script.then([=](QDialog& d) {
            EXPECT_EQ(d.objectName(), "REGAL_EINRICHTEN");
            setEditText(d, "4001", name);
            setEditText(d, "4002", code);
            press(d, "1");
        });
        commands.regalEinrichten();
    }
    std::string insertWork(std::string_view autoren, std::string_view shelf) {
        commands.anlegen();
        host.type(autoren, "Titel", "1990", "Ort", "Verlag");
        host.combo = std::string(shelf);
        commands.einfuegen();
        return std::string(fieldText(host.currentRecord, WorkField::Signatur));
    }
};

} // namespace

TEST_F(ShelfCommands, EinrichtenAddsTheShelfAndMarksTheLibrary) {
    const int updates = host.updateCommandsCalls;
    createShelf("Romane", "RO");
    EXPECT_EQ(host.lib.shelves.shelfCount(), 1);
    EXPECT_EQ(host.selection, "Romane") << "the first shelf is preselected for a new work";
    EXPECT_EQ(host.names->count(), 1);
    EXPECT_EQ(host.updateCommandsCalls, updates + 1);
    EXPECT_TRUE(host.modifiedFlag);
}

TEST_F(ShelfCommands, EinrichtenCancelledChangesNothing) {
    script.then([](QDialog& d) { press(d, "2"); });
    const int updates = host.updateCommandsCalls;
    commands.regalEinrichten();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 0);
    EXPECT_EQ(host.updateCommandsCalls, updates);
    EXPECT_FALSE(host.modifiedFlag);
}

// The code is compared ignoring letter case: a work "ro-1" stands on RO.
TEST_F(ShelfCommands, AbbauenRefusesAShelfThatHoldsAWork) {
    createShelf("Romane", "RO");
    createShelf("Kunst", "KU");
    WorkRecord w;
    w.clear();
    setField(w, WorkField::Autoren, "A");
    setField(w, WorkField::Signatur, "ro-1");
    host.lib.catalogue.markNewWork();
    host.lib.catalogue.storeWork(w);
    host.modifiedFlag = false;

    ScriptedMessages boxes;
    boxes.expectStop("Das Regal Romane kann erst dann abgebaut werden, wenn sich kein Werk mehr "
                     "auf dem Regal befindet!");
    script.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "REGAL_ABBAUEN");
        chooseItem(d, "4501", "Romane");
        press(d, "1");
    });
    commands.regalAbbauen();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 2);
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_EQ(boxes.owners().at(0), host.owner);
}

TEST_F(ShelfCommands, AbbauenOfTheLastShelfLeavesNoShelves) {
    createShelf("Romane", "RO");
    host.modifiedFlag = false;
    script.then([](QDialog& d) { press(d, "1"); });
    commands.regalAbbauen();
    EXPECT_EQ(host.lib.shelves.shelfCount(), 0);
    EXPECT_TRUE(host.names->empty());
    EXPECT_TRUE(host.modifiedFlag);
}

TEST_F(ShelfCommands, UmbenennenKeepsTheCallNumbersAndTheComboShowsTheNewName) {
    createShelf("Romane", "RO");
    ASSERT_EQ(insertWork("Mann", "Romane"), "RO-1");
    host.modifiedFlag = false;
    script.then([](QDialog& d) {
        setEditText(d, "4500", "Belletristik");
        press(d, "1");
    });
    commands.regalUmbenennen();
    EXPECT_TRUE(host.modifiedFlag);
    EXPECT_EQ(host.combo, "Belletristik");
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "RO-1");
    EXPECT_EQ(insertWork("Zola", "Belletristik"), "RO-2");
}

struct GeheZuCommand : ShelfCommands {
    void SetUp() override {
        ShelfCommands::SetUp();
        createShelf("Anfang", "AB");
        for (int i = 1; i <= 12; ++i)
            insertWork("Autor" + std::to_string(100 + i), "Anfang");
        host.showWorkCalls = 0;
    }
    void goTo(const QString& text, const char* button = "1") {
        script.then([=](QDialog& d) {
            EXPECT_EQ(d.objectName(), "GEHEZU");
            setEditText(d, "3031", text);
            press(d, button);
        });
        commands.geheZu();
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
    ScriptedMessages boxes;
    boxes.expectStop("Kein Werk mit der Signatur AB- in der Bibliothek BUECHER.KXB vorhanden!");
    goTo("AB-");
    EXPECT_EQ(host.lastStatus(), Status::SignaturNotFound);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-11");
}

// Cancel and an empty text find nothing and say nothing, but the fields are
// rewritten from the current work: typed text is gone.
TEST_F(GeheZuCommand, CancelOrAnEmptyTextOnlyRewritesTheFields) {
    for (const char* button : {"2", "1"}) {
        setField(host.fields, WorkField::Titel, "getippt");
        goTo(button[0] == '2' ? "AB-3" : "", button);
        EXPECT_EQ(host.lastStatus(), Status::Ok);
        EXPECT_EQ(fieldText(host.fields, WorkField::Titel), "Titel") << button;
    }
}

TEST(UeberProgramm, RunsTheAboutBox) {
    FakeHost host;
    EditingCommands commands(host);
    ModalScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "ABOUTBOX");
        press(d, "1");
    });
    EXPECT_TRUE(commands.dispatch(106));
    EXPECT_FALSE(commands.dispatch(301)) << "browsing is not handled here";
}
