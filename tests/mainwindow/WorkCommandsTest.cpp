/*
 * Runs the WorkCommands Anlegen, Einfügen and Löschen commands against a FakeHost and checks what
 * they leave in the catalogue, the shelf numbers, the new-label list, the fields, the focus and
 * the modified flag. Each test's SetUp builds a fresh catalogue holding two shelves, then calls
 * anlegen so the fields start empty and marked as a new work. Message boxes are scripted per test
 * through ScriptedMessageBoxes. A test sets the expected stop, question or info text and its
 * answer before the command that shows it. The fixture's helpers insert a complete work, decline a
 * move, and read the work count and a shelf's last number.
 */
#include "mainwindow/WorkCommands.h"
#include "tests/mainwindow/FakeHost.h"

#include "tests/mainwindow/MessageScript.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

const QString kYearMessage = QStringLiteral(
    "Das eingegebene Jahr liegt außerhalb des erlaubten Bereiches von 1700 bis 3000!");
const QString kMissingData = QStringLiteral(
    "Im neuen Werk fehlen zwingend einzugebende Daten! Ergänzen Sie diese und fügen Sie das "
    "Werk neuerlich ein!");
const QString kMoveQuestion = QStringLiteral(
    "Das Regal des Werkes wurde geändert! Möchten Sie tatsächlich das Werk auf ein anderes "
    "Regal verlegen?");
// Builds the info text expected after a confirmed move; moveReminder("AB-3", "CD-8") gives the
// reminder the move test expects when Gamma goes from Anfang to Comics.
QString moveReminder(const QString& from, const QString& to) {
    return QStringLiteral("Vergessen Sie bitte nicht, die Signatur ") + from +
           QStringLiteral(" vom Buch zu entfernen und das Buch mit der neue Signatur ") + to +
           QStringLiteral(" zu versehen!");
}

// A new library "BUECHER.KXB" with the shelves Anfang (AB) and Comics (CD, last
// number 7).
struct WorkCommandsTest : ::testing::Test {
    // Declared before commands on purpose: members are built in declaration order, and commands
    // keeps a reference to host.
    FakeHost host;
    WorkCommands commands{host};

    void SetUp() override {
        // Each test starts from an empty catalogue. Anfang's last number is 0, so its first work
        // gets AB-1, and Comics' last number is 7, so its next work gets CD-8.
        host.lib.catalogue.newCatalogue();
        host.lib.shelves.newShelfList();
        EXPECT_EQ(host.lib.shelves.insertShelf(makeShelf("Anfang", "AB")), Status::Ok);
        EXPECT_EQ(host.lib.shelves.insertShelf(makeShelf("Comics", "CD", "7")), Status::Ok);
        host.setFileNames("BUECHER.KXB", "BUECHER.KXR");
        // Leaves the fields cleared and the new-work flag set, so a test may type and insert
        // without calling anlegen itself.
        commands.anlegen();
    }
    // Anlegen, type a complete work, choose the shelf, Einfügen.
    std::string insert(std::string_view autoren, std::string_view shelf = "Anfang") {
        // Calls anlegen first so every call stores a new work instead of changing the current one.
        // The result is the call number einfuegen put into host.currentRecord.
        commands.anlegen();
        host.type(autoren, "Titel", "1990", "Ort", "Verlag");
        host.combo = std::string(shelf);
        commands.einfuegen();
        return std::string(fieldText(host.currentRecord, WorkField::Signatur));
    }
    // The title of the fields changed, the shelf chosen, Einfügen, and the
    // move question answered No: the first work as it is stored then.
    WorkRecord declineMove(std::string_view titel, std::string_view shelf) {
        // Only Titel and the shelf change. The move question must be scripted before einfuegen,
        // and it is answered No.
        setField(host.fields, WorkField::Titel, titel);
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, kMoveQuestion, "ACHTUNG ", MessageAnswer::No);
        host.combo = std::string(shelf);
        commands.einfuegen();
        WorkRecord stored;
        // Reads the work at index 0, so the helper is only meaningful when the changed work is the
        // catalogue's first.
        host.lib.catalogue.readWorkAt(0, stored);
        return stored;
    }
    // The number of stored works, as the catalogue position reports it.
    int works() const { return host.lib.catalogue.cataloguePosition().count; }
    int lastNumber(std::string_view shelf) const {
        // The shelf's last used running number, which is 0 while the shelf has no works.
        return host.lib.shelves.takeShelfCode(shelf).number;
    }
};

} // namespace

// Titel is changed after an insert so that anlegen is seen to clear both the current record and
// the field edits to a cleared WorkRecord.
TEST_F(WorkCommandsTest, AnlegenClearsTheFieldsAndMarksANewWork) {
    insert("Mann");
    host.fields.Titel[0] = 'x';
    commands.anlegen();
    WorkRecord zero;
    zero.clear();
    EXPECT_EQ(host.currentRecord, zero);
    EXPECT_EQ(host.fields, zero);
    EXPECT_TRUE(host.lib.catalogue.newWorkFlag());
    EXPECT_EQ(host.selection, "Anfang") << "a record without call number selects the first shelf";
    EXPECT_EQ(host.focus, 900);
    EXPECT_EQ(host.lastStatus(), Status::Ok);
}

// The year rule comes first, then the required data, then the length of Jahr.
TEST_F(WorkCommandsTest, YearMustLieBetween1700And3000) {
    // The cases are both bounds of the range (which are accepted), one year just outside each
    // bound, a three-digit year and an empty Jahr.
    struct Case {
        const char* jahr;
        bool accepted;
    } const cases[] = {{"1700", true},  {"3000", true}, {"1699", false},
                       {"3001", false}, {"999", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jahr);
        ScriptedMessageBoxes boxes;
        if (!c.accepted)
            expectStop(boxes, kYearMessage);
        const int before = works();
        commands.anlegen();
        // Titel missing too: the year message must come first.
        host.type("Autor", c.accepted ? "Titel" : "", c.jahr, "Ort", "Verlag");
        host.combo = "Anfang";
        commands.einfuegen();
        // Accepted cases add up in the same fixture, so the count is compared with the count taken
        // before each case.
        EXPECT_EQ(works(), before + (c.accepted ? 1 : 0));
        if (!c.accepted) {
            EXPECT_EQ(host.focus, 904);
            EXPECT_TRUE(host.lib.catalogue.newWorkFlag()) << "a refusal changes nothing";
        }
    }
}

// In each case one required field (Autoren, Titel, Ort or Verlag) is missing. Text of only blanks
// or only punctuation counts as missing. No case stores a work or uses Comics' number 8.
TEST_F(WorkCommandsTest, MissingRequiredDataIsRefusedAfterTrimmingTheFields) {
    struct Case {
        const char *autoren, *titel, *ort, *verlag;
    } const cases[] = {
        {"Autor", "    ", "Ort", "Verlag"}, // blanks only
        {"Autor", "Titel", "Ort", "-"},     // punctuation only counts as missing
        {"", "Titel", "Ort", "Verlag"},
        {"Autor", "Titel", "", "Verlag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.autoren) + "|" + c.titel + "|" + c.ort + "|" + c.verlag);
        ScriptedMessageBoxes boxes;
        expectStop(boxes, kMissingData);
        commands.anlegen();
        host.type(c.autoren, c.titel, "1950", c.ort, c.verlag);
        // A padded Bemerkung shows that trimming is written back into the fields even when the
        // insert is refused.
        setField(host.fields, WorkField::Bemerkung, "  Notiz  ");
        host.combo = "Comics";
        commands.einfuegen();
        EXPECT_EQ(works(), 0);
        EXPECT_EQ(host.lastStatus(), Status::MissingData);
        EXPECT_EQ(host.focus, 900);
        EXPECT_EQ(lastNumber("Comics"), 7);
        // the trimmed texts were written back into the field edits
        EXPECT_EQ(fieldText(host.fields, WorkField::Bemerkung), "Notiz");
        // Only the blank-Titel case can show Titel trimmed to empty.
        if (std::string(c.titel) == "    ") {
            EXPECT_EQ(fieldText(host.fields, WorkField::Titel), "");
        }
    }
}

// insert types only the five required fields, and the first work on Anfang gets AB-1.
TEST_F(WorkCommandsTest, OptionalFieldsMayStayEmpty) {
    EXPECT_EQ(insert("Autor"), "AB-1");
    EXPECT_EQ(host.lastStatus(), Status::Ok);
}

// Numbering runs per shelf: Anfang gives 1 and 2, and Comics goes on from 7 to 8. newSigs records
// each new call number in order, so AB-2 sits at index 1.
TEST_F(WorkCommandsTest, NewWorksAreNumberedPerShelfAndNumbersAreNeverReused) {
    EXPECT_EQ(insert("Alpha"), "AB-1");
    EXPECT_EQ(insert("Beta"), "AB-2");
    EXPECT_EQ(insert("Gamma", "Comics"), "CD-8");
    EXPECT_TRUE(host.modifiedFlag);
    ASSERT_EQ(host.newSigs->count(), 3);
    EXPECT_EQ(host.newSigs->indexOf("AB-2"), 1);

    // delete AB-2 (Beta is current after its insertion? go there explicitly)
    ASSERT_EQ(host.lib.catalogue.findWorkBySignatur("AB-2", host.currentRecord), Status::Ok);
    ScriptedMessageBoxes boxes;
    // The delete question names the call number and the library file set in SetUp. On Yes, the
    // label reminder follows.
    expectQuestion(boxes,
                   "Soll das aktuelle Werk mit der Signatur AB-2 tatsächlich aus der Bibliothek "
                   "BUECHER.KXB gelöscht werden?",
                   "Löschen", MessageAnswer::Yes);
    expectInfo(boxes, "Vergessen Sie bitte nicht, die Buch-Etikette mit der Signatur AB-2 vom "
                      "betreffenden Buch zu entfernen!");
    commands.loeschen();
    EXPECT_EQ(works(), 2);
    EXPECT_EQ(host.newSigs->count(), 3) << "deleting leaves the label list alone";
    // Anfang's last number is still 2 after the delete, so Delta gets AB-3 and not the freed AB-2.
    EXPECT_EQ(insert("Delta"), "AB-3");
    EXPECT_EQ(lastNumber("Anfang"), 3);
}

// The shelf chosen in the combobox before einfuegen decides the number: Comics gives CD-8 and
// Anfang stays at 0.
TEST_F(WorkCommandsTest, AChosenShelfOtherThanTheFirstIsUsedAlthoughTheComboIsRewritten) {
    commands.anlegen();
    host.type("Autor", "Titel", "1990", "Ort", "Verlag");
    host.combo = "Comics";
    commands.einfuegen();
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "CD-8");
    EXPECT_EQ(lastNumber("Comics"), 8);
    EXPECT_EQ(lastNumber("Anfang"), 0);
}

// The fields were rewritten with the first shelf selected; once the work is
// stored on another shelf the combobox shows that shelf, and a second
// Einfügen of a change asks no move question.
TEST_F(WorkCommandsTest, AfterInsertingOnAnotherShelfASecondEinfuegenStoresTheChange) {
    // No message boxes are scripted in this test, so any question from the second einfuegen would
    // fail it.
    EXPECT_EQ(insert("Alpha", "Comics"), "CD-8");
    EXPECT_EQ(host.combo, "Comics");
    setField(host.fields, WorkField::Titel, "Neuer Titel");
    commands.einfuegen(); // a move question would fail the test
    EXPECT_EQ(works(), 1);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "CD-8");
    WorkRecord stored;
    host.lib.catalogue.readWorkAt(0, stored);
    EXPECT_EQ(fieldText(stored, WorkField::Titel), "Neuer Titel");
    // The change keeps CD-8 and uses no further Comics number.
    EXPECT_EQ(lastNumber("Comics"), 8);
}

// The label list and modified flag are reset after the insert, so the checks below see only what
// the change itself does.
TEST_F(WorkCommandsTest, ChangingAWorkOnItsShelfKeepsTheCallNumberAndUsesNoNumber) {
    insert("Alpha");
    host.newSigs->removeAll();
    host.modifiedFlag = false;
    setField(host.fields, WorkField::Titel, "Neuer Titel");
    host.combo = "Anfang";
    commands.einfuegen();
    EXPECT_EQ(works(), 1);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-1");
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Titel), "Neuer Titel");
    EXPECT_EQ(lastNumber("Anfang"), 1);
    EXPECT_TRUE(host.newSigs->empty());
    EXPECT_TRUE(host.modifiedFlag);
}

// Three works are put on Anfang, and Gamma (AB-3) stays current. Moving it with Yes gives it CD-8
// and removes AB-3, and the work count stays 3. newSigs was emptied first, so it holds only CD-8.
TEST_F(WorkCommandsTest, MovingAWorkRenumbersItAndRemindsOfTheLabel) {
    insert("Alpha");
    insert("Beta");
    insert("Gamma"); // AB-3, current
    host.newSigs->removeAll();
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, kMoveQuestion, "ACHTUNG ", MessageAnswer::Yes);
    expectInfo(boxes, moveReminder("AB-3", "CD-8"));
    host.combo = "Comics";
    commands.einfuegen();
    EXPECT_EQ(works(), 3);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "CD-8");
    EXPECT_EQ(host.lib.catalogue.findWorkBySignatur("AB-3", host.currentRecord),
              Status::SignaturNotFound);
    EXPECT_EQ(lastNumber("Comics"), 8);
    // Anfang keeps 3 as its last number even though AB-3 is gone.
    EXPECT_EQ(lastNumber("Anfang"), 3);
    ASSERT_EQ(host.newSigs->count(), 1);
    EXPECT_EQ(host.newSigs->at(0), "CD-8");
    EXPECT_EQ(host.selection, "Comics");
}

// Declining the move leaves the stored work as it was and keeps the typed Titel in the fields. The
// combobox goes back to Anfang, and Comics' number 8 stays unused. The modified flag is still set.
TEST_F(WorkCommandsTest, DecliningTheMoveStoresNothingButMarksTheLibrary) {
    insert("Alpha");
    host.modifiedFlag = false;
    const WorkRecord stored = declineMove("Geändert", "Comics");
    EXPECT_EQ(fieldText(stored, WorkField::Titel), "Titel");
    EXPECT_EQ(fieldText(stored, WorkField::Signatur), "AB-1");
    EXPECT_EQ(fieldText(host.fields, WorkField::Titel), "Geändert") << "the user's text stays";
    EXPECT_EQ(host.combo, "Anfang") << "the combobox shows the old shelf again";
    EXPECT_EQ(lastNumber("Comics"), 7);
    EXPECT_TRUE(host.modifiedFlag);
}

// A call number outside the grammar, as only a foreign file holds one: "ab-2"
// is on no shelf, as the code is compared byte for byte, so changing the work
// on Anfang (AB) is taken for a move (kxtool check reports such call numbers).
TEST_F(WorkCommandsTest, ACodeInLowerCaseIsOnNoShelfAndAChangeIsTakenForAMove) {
    // The work is stored straight through the catalogue, without einfuegen, so that its lower-case
    // call number is kept as written. It is then made current so that einfuegen treats it as the
    // work shown.
    host.type("Alpha", "Titel", "1990", "Ort", "Verlag");
    setField(host.fields, WorkField::Signatur, "ab-2");
    host.lib.catalogue.markNewWork();
    ASSERT_EQ(host.lib.catalogue.storeWork(host.fields), Status::Ok);
    host.currentRecord = host.fields;
    const WorkRecord stored = declineMove("Neuer Titel", "Anfang");
    EXPECT_EQ(fieldText(stored, WorkField::Signatur), "ab-2");
    EXPECT_EQ(fieldText(stored, WorkField::Titel), "Titel");
}

// Fault mended: a full catalogue takes no new or moved work and uses no number.
TEST_F(WorkCommandsTest, AFullCatalogueUsesNoNumberListsNoLabelAndLeavesTheLibraryUnmodified) {
    // The catalogue is filled to kMaxWorks with distinct authors and call numbers AB-1 upwards,
    // appended unchecked. Anfang's last number is then set to kMaxWorks to match.
    auto full = std::make_unique<PackedCollection>(Catalogue::kMaxWorks, 5);
    WorkRecord w;
    for (int i = 0; i < Catalogue::kMaxWorks; ++i) {
        w.clear();
        setField(w, WorkField::Autoren, "A" + std::to_string(100000 + i));
        for (WorkField f : {WorkField::Titel, WorkField::Ort, WorkField::Verlag})
            setField(w, f, "x");
        setField(w, WorkField::Jahr, "1999");
        setField(w, WorkField::Signatur, "AB-" + std::to_string(i + 1));
        full->appendUnchecked(packWork(w));
    }
    host.lib.catalogue.adopt(std::move(full));
    EXPECT_EQ(host.lib.shelves.setShelfNumber(Catalogue::kMaxWorks, "Anfang"), Status::Ok);

    // a new work
    commands.anlegen();
    host.type("Neu", "Titel", "1990", "Ort", "Verlag");
    host.combo = "Comics";
    commands.einfuegen();
    // The refused new work leaves Comics at 7, adds no label, leaves the library unmodified and
    // gives the record no call number.
    EXPECT_EQ(host.lastStatus(), Status::WorksFull);
    EXPECT_EQ(lastNumber("Comics"), 7);
    EXPECT_TRUE(host.newSigs->empty());
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "");

    // a moved work
    ASSERT_EQ(host.lib.catalogue.firstWork(host.currentRecord), Status::Ok);
    host.showWork();
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, kMoveQuestion, "ACHTUNG ", MessageAnswer::Yes);
    host.combo = "Comics";
    commands.einfuegen();
    EXPECT_EQ(host.lastStatus(), Status::WorksFull);
    EXPECT_EQ(lastNumber("Comics"), 7);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-1");
    EXPECT_TRUE(host.newSigs->empty());
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_EQ(works(), Catalogue::kMaxWorks);
}

// Fault mended: the running number never passes 32767.
TEST_F(WorkCommandsTest, AShelfAtNumber32767RefusesTheNextCallNumber) {
    // Comics' running number is set to its highest value, 32767, so the next call number on that
    // shelf has to be refused.
    EXPECT_EQ(host.lib.shelves.setShelfNumber(32767, "Comics"), Status::Ok);
    const QString message = QStringLiteral(
        "Auf dem Regal Comics können keine weiteren Signaturen vergeben werden, denn seine "
        "laufende Nummer hat den Höchstwert 32767 erreicht! Bitte wählen Sie ein anderes Regal.");
    {
        ScriptedMessageBoxes boxes;
        expectStop(boxes, message);
        commands.anlegen();
        host.type("Neu", "Titel", "1990", "Ort", "Verlag");
        host.combo = "Comics";
        commands.einfuegen();
    }
    EXPECT_EQ(works(), 0);
    EXPECT_EQ(lastNumber("Comics"), 32767);
    EXPECT_FALSE(host.modifiedFlag);

    // the same for a move
    insert("Alpha");
    host.modifiedFlag = false;
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, kMoveQuestion, "ACHTUNG ", MessageAnswer::Yes);
    expectStop(boxes, message);
    host.combo = "Comics";
    commands.einfuegen();
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Signatur), "AB-1");
    EXPECT_EQ(lastNumber("Comics"), 32767);
    EXPECT_FALSE(host.modifiedFlag);
}

// Fault mended: after Anlegen, a browse that stops at the end clears the
// new-work flag; the work typed afterwards must still be inserted as new.
TEST_F(WorkCommandsTest, AWorkWithoutCallNumberNeverReplacesTheWorkShownBefore) {
    // After two inserts, anlegen runs, then nextWork reaches EndOfLibrary and clears the new-work
    // flag. The work typed next has no call number and must still be added as a third work, while
    // AB-2 keeps Omega.
    insert("Alpha");
    insert("Omega");
    commands.anlegen();
    ASSERT_EQ(host.lib.catalogue.nextWork(host.currentRecord), Status::EndOfLibrary);
    ASSERT_FALSE(host.lib.catalogue.newWorkFlag());
    host.type("Neu", "Titel", "1990", "Ort", "Verlag");
    host.combo = "Anfang";
    commands.einfuegen();
    EXPECT_EQ(works(), 3);
    EXPECT_EQ(host.lib.catalogue.findWorkBySignatur("AB-2", host.currentRecord), Status::Ok);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Autoren), "Omega");
}

// With No, the work count stays 1 and the modified flag stays cleared.
TEST_F(WorkCommandsTest, LoeschenAsksAndOnNoChangesNothing) {
    insert("Alpha");
    host.modifiedFlag = false;
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes,
                   "Soll das aktuelle Werk mit der Signatur AB-1 tatsächlich aus der Bibliothek "
                   "BUECHER.KXB gelöscht werden?",
                   "Löschen", MessageAnswer::No);
    commands.loeschen();
    EXPECT_EQ(works(), 1);
    EXPECT_FALSE(host.modifiedFlag);
}

// Deleting the only work clears the record and the fields, sets the position to -1 and sets the
// modified flag.
TEST_F(WorkCommandsTest, DeletingTheOnlyWorkLeavesEmptyFields) {
    insert("Alpha");
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes,
                   "Soll das aktuelle Werk mit der Signatur AB-1 tatsächlich aus der Bibliothek "
                   "BUECHER.KXB gelöscht werden?",
                   "Löschen", MessageAnswer::Yes);
    expectInfo(boxes, "Vergessen Sie bitte nicht, die Buch-Etikette mit der Signatur AB-1 vom "
                      "betreffenden Buch zu entfernen!");
    // Taken before the delete so that exactly one updateCommands call can be seen to come from it.
    const int updates = host.updateCommandsCalls;
    commands.loeschen();
    WorkRecord zero;
    zero.clear();
    EXPECT_EQ(host.currentRecord, zero);
    EXPECT_EQ(host.fields, zero);
    EXPECT_EQ(host.lib.catalogue.cataloguePosition().position, -1);
    EXPECT_EQ(host.lastStatus(), Status::Ok);
    EXPECT_EQ(host.updateCommandsCalls, updates + 1);
    EXPECT_TRUE(host.modifiedFlag);
}
