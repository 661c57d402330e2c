/*
 * Tests the library file commands for New, Open, Save and the close check against a FakeHost whose
 * memory file system holds every file. Each test builds libraries with writeLibrary or openOld,
 * sets host state such as modifiedFlag and newSigs to stand for unsaved changes or unprinted
 * labels, and scripts in advance the message boxes and file dialogs it expects. It then runs a
 * command and checks the host's file names, the work count, the modified flag and the bytes left
 * on disk. Fault cases put a FaultyFileSystem over the same memory in host.files, so one chosen
 * step fails while fs still shows the real result. Lock files and journals are planted beside the
 * works file to test opening and saving around them.
 */
#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/LibraryFileCommands.h"
#include "platform/FileDialogs.h"
#include "platform/PrinterObject.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryJournal.h"
#include "tests/mainwindow/FakeHost.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FilledLibrary.h"

#include "tests/mainwindow/MessageScript.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Asked whenever host.newSigs is not empty; the tests that use it expect it before the save
// question, and a No ends the command there.
const QString kLabelReminder = QStringLiteral(
    "Es wurden noch nicht alle Signaturen der neu eingefügten Werke gedruckt. Trotzdem weiter?");
// Builds the save prompt from the bare file name, so saveQuestion("ALT.KXB") matches even though
// host.works holds the full path /daten/ALT.KXB.
QString saveQuestion(const QString& title) {
    return QStringLiteral("Neu erfaßte bzw. geänderte Werke in die Bibliothek ") + title +
           QStringLiteral(" speichern?");
}

// The fields every work of these tests has besides its author and call number.
const std::vector<std::pair<WorkField, std::string>> kEveryWork = {{WorkField::Titel, "Titel"},
                                                                   {WorkField::Jahr, "1990"},
                                                                   {WorkField::Ort, "Ort"},
                                                                   {WorkField::Verlag, "Verlag"}};

// Starts from a cleared record, adds the four shared fields, then author and call number, so
// work("Neu", "RO-3") gives a full record that storeWork accepts in the tests below.
WorkRecord work(std::string_view autoren, std::string_view signatur) {
    WorkRecord w;
    w.clear();
    for (const auto& [field, text] : kEveryWork)
        setField(w, field, text);
    setField(w, WorkField::Autoren, autoren);
    setField(w, WorkField::Signatur, signatur);
    return w;
}

// Writes a library with the given works on the shelf Romane (RO), numbered
// RO-1, RO-2, ... in this order, to the pair of files through the core writer.
void writeLibrary(MemoryFileSystem& fs, const std::string& worksFile,
                  const std::string& shelvesFile, std::initializer_list<const char*> authors) {
    // One column holds the author and one the shelf; kEveryWork fills the remaining fields of
    // every row, so each row only needs its author and "Romane".
    WorkTable table{{WorkField::Autoren, WorkColumn::shelf()}, {}, kEveryWork};
    for (const char* a : authors)
        table.rows.push_back({a, "Romane"});
    Library lib;
    // ASSERT_TRUE in a void helper returns from the helper only, not from the calling test, which
    // then goes on and fails at its own checks.
    ASSERT_TRUE(fillLibrary(lib, {makeShelf("Romane", "RO")}, table));
    ASSERT_TRUE(saveLibraryFiles(lib, worksFile, shelvesFile, fs).ok);
}

// Members are built in declaration order, so host exists before commands and dispatcher take it by
// reference; each test gets a fresh set.
struct LibraryCommands : ::testing::Test {
    FakeHost host;
    LibraryFileCommands commands{host};
    // The commands as the menu sends them, through the command table.
    PrinterObject noPrinter{""};
    CommandDispatcher dispatcher{host, noPrinter};
    // A reference, not a copy: files written through fs are the ones the commands read, and they
    // stay visible here after a FaultyFileSystem is put in host.files.
    MemoryFileSystem& fs = host.memory;

    // The library /daten/ALT.KXB with two works, open and unmodified.
    void openOld() {
        // Both files sit in /daten, so later dialogs in tests that call this start in that folder.
        writeLibrary(fs, "/daten/ALT.KXB", "/daten/ALT.KXR", {"Alt1", "Alt2"});
        ScriptedFileDialogs dialogs;
        dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/ALT.KXB"));
        commands.bibliothekOeffnen();
        // Confirms that the open went through before the test goes on; a failure here returns from
        // openOld only.
        ASSERT_EQ(host.works, "/daten/ALT.KXB");
    }
    // The number of works in the open catalogue, read from its position record.
    int works() const { return host.lib.catalogue.cataloguePosition().count; }
};

} // namespace

// With nothing open there is nothing to ask about, so no dialog or message box is scripted; the
// default names are BUECHER.KXB and BUECHER.KXR.
TEST_F(LibraryCommands, NeueBibliothekFromAnEmptyProgram) {
    commands.neueBibliothek();
    EXPECT_EQ(host.works, "BUECHER.KXB");
    EXPECT_EQ(host.shelves, "BUECHER.KXR");
    EXPECT_TRUE(host.lib.catalogue.exists());
    EXPECT_TRUE(host.lib.shelves.exists());
    EXPECT_EQ(works(), 0);
    EXPECT_TRUE(host.lib.catalogue.newWorkFlag()) << "New ends with Anlegen";
    EXPECT_GE(host.updateCommandsCalls, 2);
    EXPECT_FALSE(host.modifiedFlag);
}

// Checks the order of the two questions: the label reminder comes first, and only a Yes to it
// leads on to the save question.
TEST_F(LibraryCommands, NeueBibliothekAsksAboutLabelsThenAboutSaving) {
    openOld();
    host.newSigs->insert("RO-9");
    host.modifiedFlag = true;
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, kLabelReminder, "ACHTUNG", MessageAnswer::No);
        commands.neueBibliothek();
    }
    // The first round's answers were reminder No, so the old library and its modified flag are
    // untouched.
    EXPECT_EQ(host.works, "/daten/ALT.KXB") << "No to the reminder stops before the save question";
    EXPECT_TRUE(host.modifiedFlag);

    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, kLabelReminder, "ACHTUNG", MessageAnswer::Yes);
    expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::No);
    commands.neueBibliothek();
    // A No to the save question still replaces the library, clears the flag and empties the set of
    // new call numbers, without writing anything.
    EXPECT_EQ(host.works, "BUECHER.KXB");
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_TRUE(host.newSigs->empty());
    EXPECT_FALSE(fs.file("BUECHER.KXB")) << "a new library lives in memory until it is saved";
}

// The open and save dialogs start in the folder of the open library, or of
// the library opened last in this run while a new one is open; before any,
// in the current folder.
TEST_F(LibraryCommands, FileDialogsStartInTheFolderOfTheOpenOrLastOpenedLibrary) {
    writeLibrary(fs, "/daten/ALT.KXB", "/daten/ALT.KXR", {"Alt1", "Alt2"});
    std::vector<std::string> folders;
    std::optional<QString> answer;
    // Records every dialog's kind and start folder; returning an empty answer cancels the dialog.
    setFileDialogResponder([&](const FileDialogRequest& r) {
        folders.push_back((r.kind == FileDialogKind::Open ? "open " : "save ") +
                          r.folder.toStdString());
        return answer;
    });
    const std::string here = QDir::currentPath().toStdString();
    // The first three commands record "open here" and "save here"; New shows no dialog and adds
    // nothing to the list.
    commands.bibliothekOeffnen();
    commands.neueBibliothek();
    commands.bibliothekSpeichern();
    answer = QStringLiteral("/daten/ALT.KXB");
    commands.bibliothekOeffnen();
    ASSERT_EQ(host.works, "/daten/ALT.KXB");
    answer.reset();
    // With answer empty again, this open and the save after it start in /daten, the folder of
    // ALT.KXB.
    commands.bibliothekOeffnen();
    commands.bibliothekSpeichern();
    commands.neueBibliothek();
    ASSERT_EQ(host.works, "BUECHER.KXB");
    // BUECHER.KXB has no folder, yet both dialogs still start in /daten, the folder of the library
    // opened last.
    commands.bibliothekOeffnen();
    commands.bibliothekSpeichern();
    EXPECT_EQ(folders, (std::vector<std::string>{"open " + here, "save " + here, "open " + here,
                                                 "open /daten", "save /daten", "open /daten",
                                                 "save /daten"}));
}

// No label reminder or save question is scripted, although both would apply, so cancelling the
// dialog must come before either is asked.
TEST_F(LibraryCommands, OpenCancelledChangesNothingAndAsksNothing) {
    openOld();
    host.modifiedFlag = true;
    host.newSigs->insert("RO-9");
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), std::nullopt);
    commands.bibliothekOeffnen();
    EXPECT_TRUE(host.modifiedFlag);
    EXPECT_EQ(works(), 2);
}

TEST_F(LibraryCommands, OpenReadsBothFilesAndShowsTheFirstWork) {
    writeLibrary(fs, "/daten/KUNST.KXB", "/daten/KUNST.KXR", {"Zola", "Mann", "Goethe"});
    // A call number left over from before makes the reminder appear; modifiedFlag is not set, so
    // no save question follows it.
    host.newSigs->insert("XX-1");
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, kLabelReminder, "ACHTUNG", MessageAnswer::Yes);
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/KUNST.KXB"));
    commands.bibliothekOeffnen();
    EXPECT_EQ(host.works, "/daten/KUNST.KXB");
    EXPECT_EQ(host.shelves, "/daten/KUNST.KXR");
    EXPECT_EQ(works(), 3);
    // The authors were written as Zola, Mann, Goethe, yet the work shown after opening is Goethe.
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Autoren), "Goethe");
    EXPECT_EQ(host.lib.shelves.shelfCount(), 1);
    EXPECT_TRUE(host.newSigs->empty());
    // The window sets its focus to 900 after a good open.
    EXPECT_EQ(host.focus, 900);
}

// The shelves file takes the letter case of the works file's extension, and
// a file differing only in letter case is found too.
TEST_F(LibraryCommands, OpenFindsTheShelvesFileIgnoringLetterCase) {
    // The works file is lower case and its shelves file mixed case; host.shelves ends up as the
    // name that exists, Kunst.Kxr.
    writeLibrary(fs, "/daten/kunst.kxb", "/daten/Kunst.Kxr", {"Mann"});
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/kunst.kxb"));
    commands.bibliothekOeffnen();
    EXPECT_EQ(host.shelves, "/daten/Kunst.Kxr");
    EXPECT_EQ(host.lib.shelves.shelfCount(), 1);
    EXPECT_EQ(works(), 1);
}

// Two stray bytes cannot be read as a works file; the save question comes before the read and is
// answered No.
TEST_F(LibraryCommands, AWorksFileThatCannotBeReadBringsThePreviousLibraryBack) {
    openOld();
    host.modifiedFlag = true;
    fs.setFile("/daten/KAPUTT.KXB", "\x01\x02");
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::No);
    expectStop(boxes, "Die Bibliothek KAPUTT.KXB konnte nicht geöffnet werden!", "FEHLER");
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/KAPUTT.KXB"));
    commands.bibliothekOeffnen();
    // The previous library comes back at its first work, and the flag stays clear because the No
    // to saving already dropped the changes.
    EXPECT_EQ(host.works, "/daten/ALT.KXB");
    EXPECT_EQ(works(), 2);
    EXPECT_EQ(fieldText(host.currentRecord, WorkField::Autoren), "Alt1");
    EXPECT_FALSE(host.modifiedFlag);
}

TEST_F(LibraryCommands, AMissingShelvesFileIsNamedAndThePreviousLibraryComesBack) {
    openOld();
    writeLibrary(fs, "/daten/NEU.KXB", "/daten/NEU.KXR", {"Neu"});
    // The works file is intact, so only the missing shelves file is named, by its bare name
    // NEU.KXR.
    fs.remove("/daten/NEU.KXR");
    ScriptedMessageBoxes boxes;
    expectStop(boxes,
               "Die Regale der Bibliothek konnten nicht aus der Datei NEU.KXR geöffnet werden!",
               "FEHLER");
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/NEU.KXB"));
    commands.bibliothekOeffnen();
    EXPECT_EQ(host.works, "/daten/ALT.KXB");
    EXPECT_EQ(host.shelves, "/daten/ALT.KXR");
    EXPECT_EQ(works(), 2);
    EXPECT_EQ(host.lib.shelves.shelfCount(), 1);
}

// With no previous library to restore, nothing exists afterwards and the command state is never
// refreshed (updateCommandsCalls stays 0).
TEST_F(LibraryCommands, AFirstOpenOfAMissingFileLeavesNoLibrary) {
    ScriptedMessageBoxes boxes;
    expectStop(boxes, "Die Bibliothek FEHLT.KXB konnte nicht geöffnet werden!", "FEHLER");
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/FEHLT.KXB"));
    commands.bibliothekOeffnen();
    EXPECT_FALSE(host.lib.catalogue.exists());
    EXPECT_EQ(host.updateCommandsCalls, 0);
    EXPECT_TRUE(host.works.empty());
}

TEST_F(LibraryCommands, SpeichernAddsTheExtensionAndDerivesTheShelvesFile) {
    commands.neueBibliothek();
    // A shelf is added so the shelves file has content to write.
    EXPECT_EQ(host.lib.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    host.modifiedFlag = true;
    ScriptedFileDialogs dialogs;
    // The dialog proposes BUECHER.KXB; the answer has no extension, so .KXB is added and the
    // shelves name KATALOG.KXR is derived from it.
    dialogs.expectSaveAs(QStringLiteral("BUECHER.KXB"), QStringLiteral("/daten/KATALOG"));
    commands.bibliothekSpeichern();
    EXPECT_EQ(host.works, "/daten/KATALOG.KXB");
    EXPECT_EQ(host.shelves, "/daten/KATALOG.KXR");
    // Exact bytes on disk; the explicit lengths 9 and 22 are needed because the literals contain
    // zero bytes that would otherwise end the string.
    EXPECT_EQ(fs.file("/daten/KATALOG.KXB").value_or(""),
              std::string("\xE8\x03\x00\x00\x0A\x00\x05\x00\x00", 9));
    EXPECT_EQ(fs.file("/daten/KATALOG.KXR").value_or(""),
              std::string("\xE8\x03\x01\x00\x0A\x00\x05\x00\x0B\x00Romane\bRO\b0\x00", 22));
    EXPECT_FALSE(host.modifiedFlag);
    EXPECT_EQ(host.lastStatus(), Status::Ok);
}

TEST_F(LibraryCommands, SpeichernOverAnExistingLibraryAsksFirst) {
    openOld();
    writeLibrary(fs, "/daten/ANDERE.KXB", "/daten/ANDERE.KXR", {"X"});
    // Saved so that the refused overwrite can be shown to leave the bytes unchanged.
    const std::string before = *fs.file("/daten/ANDERE.KXB");
    host.modifiedFlag = true;
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(
            boxes, "Die Bibliothek ANDERE.KXB existiert bereits! Soll sie überschrieben werden???",
            "Überschreiben", MessageAnswer::No);
        ScriptedFileDialogs dialogs;
        // The save-as dialog proposes the open library's full path and the user picks another
        // existing library.
        dialogs.expectSaveAs(QStringLiteral("/daten/ALT.KXB"), QStringLiteral("/daten/ANDERE.KXB"));
        commands.bibliothekSpeichern();
    }
    EXPECT_EQ(*fs.file("/daten/ANDERE.KXB"), before);
    EXPECT_EQ(host.works, "/daten/ALT.KXB");
    EXPECT_TRUE(host.modifiedFlag);

    ScriptedMessageBoxes boxes;
    expectQuestion(boxes,
                   "Die Bibliothek ANDERE.KXB existiert bereits! Soll sie überschrieben werden???",
                   "Überschreiben", MessageAnswer::Yes);
    ScriptedFileDialogs dialogs;
    dialogs.expectSaveAs(QStringLiteral("/daten/ALT.KXB"), QStringLiteral("/daten/ANDERE.KXB"));
    commands.bibliothekSpeichern();
    // The flag was set without changing any work, so the file written over ANDERE.KXB matches
    // ALT.KXB byte for byte.
    EXPECT_EQ(*fs.file("/daten/ANDERE.KXB"), *fs.file("/daten/ALT.KXB"));
    EXPECT_FALSE(host.modifiedFlag);
}

TEST_F(LibraryCommands, SpeichernCancelledShowsNoStatusAndKeepsTheNames) {
    openOld();
    // Emptied so that exactly the statuses from this save remain to be counted.
    host.statuses.clear();
    ScriptedFileDialogs dialogs;
    dialogs.expectSaveAs(QStringLiteral("/daten/ALT.KXB"), std::nullopt);
    commands.bibliothekSpeichern();
    EXPECT_EQ(host.works, "/daten/ALT.KXB");
    // A cancelled save-as still reports exactly one status, and that status is Ok.
    ASSERT_EQ(host.statuses.size(), 1u);
    EXPECT_EQ(host.lastStatus(), Status::Ok);
}

// Faults mended: saving never writes a file in place, and a failed save keeps
// the changes marked.
TEST_F(LibraryCommands, AFailedSaveLeavesBothOldFilesAndTheModifiedFlag) {
    openOld();
    const std::string oldWorks = *fs.file("/daten/ALT.KXB");
    const std::string oldShelves = *fs.file("/daten/ALT.KXR");
    host.lib.catalogue.markNewWork();
    // Adds a third work so that a save that succeeded would change ALT.KXB and the byte checks
    // below would catch it.
    EXPECT_EQ(host.lib.catalogue.storeWork(work("Neu", "RO-3")), Status::Ok);
    FaultyFileSystem faulty(fs);
    // From here on the commands go through the faulty wrapper, while fs still reads the underlying
    // memory.
    host.files = &faulty;

    // failAt(step, n) picks the n-th call of a step; the messages show Create 1 is the shelves
    // file, Create 2 the works file and Create 3 the journal.
    struct Case {
        FaultyFileSystem::Step step;
        int n;
        QString message;
    } const cases[] = {
        {FaultyFileSystem::Step::Create, 1,
         "Die Regale der Bibliothek konnten nicht in die Datei /daten/ALT.KXR gespeichert werden!"},
        {FaultyFileSystem::Step::Write, 2,
         "Die Bibliothek ALT.KXB konnte nicht gespeichert werden!"},
        {FaultyFileSystem::Step::Sync, 2,
         "Die Bibliothek ALT.KXB konnte nicht gespeichert werden!"},
        // the works file fails after the shelves file was already in place
        {FaultyFileSystem::Step::Rename, 2,
         "Die Bibliothek ALT.KXB konnte nicht gespeichert werden!"},
        // the journal, made after both new files
        {FaultyFileSystem::Step::Create, 3,
         "Die Bibliothek ALT.KXB konnte nicht gespeichert werden! Das Sicherungsprotokoll "
         "ALT.KXB-journal konnte nicht geschrieben werden."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Counts are reset for each case so that n counts from the start of this save, not across
        // earlier cases.
        faulty.resetCounts();
        faulty.clearFailures();
        faulty.failAt(c.step, c.n);
        host.modifiedFlag = true;
        ScriptedMessageBoxes boxes;
        expectStop(boxes, c.message, "FEHLER");
        EXPECT_FALSE(commands.saveLibrary());
        EXPECT_TRUE(host.modifiedFlag);
        // Even in the Rename case, where the new shelves file was already in place, both old files
        // are byte-equal afterwards.
        EXPECT_EQ(*fs.file("/daten/ALT.KXB"), oldWorks);
        EXPECT_EQ(*fs.file("/daten/ALT.KXR"), oldShelves);
        // Only the two library files remain: no temporary file and no journal.
        EXPECT_EQ(fs.paths().size(), 2u) << "no temporary file is left behind";
    }
}

// A save that New or Open asked for and that failed keeps the old library
// with its changes instead of dropping them.
TEST_F(LibraryCommands, NewAndOpenStopWhenTheSaveTheyAskedForFails) {
    openOld();
    writeLibrary(fs, "/daten/NEU.KXB", "/daten/NEU.KXR", {"Neu"});
    host.lib.catalogue.markNewWork();
    EXPECT_EQ(host.lib.catalogue.storeWork(work("Ungespeichert", "RO-3")), Status::Ok);
    FaultyFileSystem faulty(fs);
    host.files = &faulty;
    // The same failing save is run through the dispatcher for two command numbers; only 102 has an
    // open dialog scripted.
    for (int command : {101, 102}) {
        SCOPED_TRACE(command);
        faulty.clearFailures();
        faulty.resetCounts();
        // The second Create call is the works file, so the save fails after its question was
        // answered Yes.
        faulty.failAt(FaultyFileSystem::Step::Create, 2);
        host.modifiedFlag = true;
        ScriptedFileDialogs dialogs;
        if (command == 102)
            dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/NEU.KXB"));
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::Yes);
        expectStop(boxes, "Die Bibliothek ALT.KXB konnte nicht gespeichert werden!", "FEHLER");
        // perform returns true because it handled the command, even though the save failed and the
        // command stopped.
        EXPECT_TRUE(dispatcher.perform(command));
        EXPECT_EQ(host.works, "/daten/ALT.KXB");
        // Three works means the unsaved work is still there and no other library was loaded.
        EXPECT_EQ(works(), 3);
        EXPECT_TRUE(host.modifiedFlag);
    }
}

// closeCheck returns true only when the window may close; the save question here offers Cancel as
// well as Yes and No.
TEST_F(LibraryCommands, CloseCheckAsksAboutLabelsAndSaving) {
    openOld();
    host.newSigs->insert("RO-3");
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, kLabelReminder, "ACHTUNG", MessageAnswer::No);
        // A No to the label reminder keeps the window open before saving is even considered.
        EXPECT_FALSE(commands.closeCheck());
    }
    host.newSigs->removeAll();
    host.modifiedFlag = true;
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::Cancel,
                       MessageButtons::YesNoCancel);
        // Cancel keeps everything open and marked modified.
        EXPECT_FALSE(commands.closeCheck());
        EXPECT_TRUE(host.modifiedFlag);
        EXPECT_TRUE(host.lib.catalogue.exists());
    }
    const std::string before = *fs.file("/daten/ALT.KXB");
    host.lib.catalogue.markNewWork();
    EXPECT_EQ(host.lib.catalogue.storeWork(work("Neu", "RO-3")), Status::Ok);
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::No,
                       MessageButtons::YesNoCancel);
        // No lets the window close: the library is closed and the flag cleared, but the file is
        // not rewritten.
        EXPECT_TRUE(commands.closeCheck());
        EXPECT_FALSE(host.modifiedFlag);
        EXPECT_FALSE(host.lib.catalogue.exists());
        EXPECT_EQ(*fs.file("/daten/ALT.KXB"), before) << "No closes without writing";
    }
}

TEST_F(LibraryCommands, CloseCheckWithYesSavesBothFiles) {
    openOld();
    host.lib.catalogue.markNewWork();
    EXPECT_EQ(host.lib.catalogue.storeWork(work("Neu", "RO-3")), Status::Ok);
    host.modifiedFlag = true;
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::Yes,
                   MessageButtons::YesNoCancel);
    EXPECT_TRUE(commands.closeCheck());
    Catalogue reread;
    // Reread from the file system, so the count proves the third work reached the file.
    ASSERT_TRUE(loadCatalogue(reread, "/daten/ALT.KXB", fs).ok);
    EXPECT_EQ(reread.cataloguePosition().count, 3);
}

// Fault mended: a save that fails at closing is reported and the window stays.
TEST_F(LibraryCommands, CloseCheckReportsAFailedSaveAndStaysOpen) {
    openOld();
    host.modifiedFlag = true;
    FaultyFileSystem faulty(fs);
    host.files = &faulty;
    // The second Create call fails the works file, as in the save-fault cases above.
    faulty.failAt(FaultyFileSystem::Step::Create, 2);
    ScriptedMessageBoxes boxes;
    expectQuestion(boxes, saveQuestion("ALT.KXB"), "Speichern", MessageAnswer::Yes,
                   MessageButtons::YesNoCancel);
    expectStop(boxes, "Die Bibliothek ALT.KXB konnte nicht gespeichert werden!", "FEHLER");
    EXPECT_FALSE(commands.closeCheck());
    EXPECT_TRUE(host.modifiedFlag);
    EXPECT_TRUE(host.lib.catalogue.exists());
    // Still two works, the count from before the failed save.
    EXPECT_EQ(works(), 2);
}

// The window holds the lock of its library from opening until it takes
// another; a library another program holds is not opened, with a message
// that names it and its holder.
TEST_F(LibraryCommands, ALockedLibraryIsNotOpenedAndTheOpenOneStaysLocked) {
    openOld();
    // The lock file is the works path with -lock added.
    EXPECT_TRUE(fs.locked("/daten/ALT.KXB-lock")) << "held while open";
    writeLibrary(fs, "/daten/NEU.KXB", "/daten/NEU.KXR", {"Neu"});
    // The lock content holds a host line and a process line; the message shows them as Rechner
    // bibliothek-pc and Prozeß 4711.
    fs.holdLock("/daten/NEU.KXB-lock", "bibliothek-pc\n4711\n");
    {
        ScriptedFileDialogs dialogs;
        dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/NEU.KXB"));
        ScriptedMessageBoxes boxes;
        expectStop(boxes,
                   "Die Bibliothek NEU.KXB wird bereits von einem anderen Programm bearbeitet "
                   "(Rechner bibliothek-pc, Prozeß 4711)! Sie kann erst geöffnet werden, wenn "
                   "sie dort geschlossen ist.");
        commands.bibliothekOeffnen();
    }
    // The refused open leaves the old library, its works and its lock as they were.
    EXPECT_EQ(host.works, "/daten/ALT.KXB");
    EXPECT_EQ(works(), 2);
    EXPECT_TRUE(fs.locked("/daten/ALT.KXB-lock"));

    // Free again: it opens, and the old library's lock goes.
    fs.releaseLock("/daten/NEU.KXB-lock");
    {
        ScriptedFileDialogs dialogs;
        dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/NEU.KXB"));
        commands.bibliothekOeffnen();
    }
    EXPECT_EQ(host.works, "/daten/NEU.KXB");
    EXPECT_TRUE(fs.locked("/daten/NEU.KXB-lock"));
    EXPECT_FALSE(fs.locked("/daten/ALT.KXB-lock"));

    // Saving under a new name moves the lock there; a new library drops it.
    {
        ScriptedFileDialogs dialogs;
        dialogs.expectSaveAs(QStringLiteral("/daten/NEU.KXB"), QStringLiteral("/daten/KOPIE.KXB"));
        commands.bibliothekSpeichern();
    }
    EXPECT_TRUE(fs.locked("/daten/KOPIE.KXB-lock"));
    EXPECT_FALSE(fs.locked("/daten/NEU.KXB-lock"));
    // New takes no file, so the lock of KOPIE.KXB is given up.
    commands.neueBibliothek();
    EXPECT_FALSE(fs.locked("/daten/KOPIE.KXB-lock"));
}

// Saving over a library another program holds writes nothing and says why;
// the changes stay marked.
TEST_F(LibraryCommands, SavingOverALockedLibraryIsRefused) {
    openOld();
    writeLibrary(fs, "/daten/FREMD.KXB", "/daten/FREMD.KXR", {"Fremd"});
    const std::string theirs = *fs.file("/daten/FREMD.KXB");
    fs.holdLock("/daten/FREMD.KXB-lock", "anderer-pc\n99\n");
    host.modifiedFlag = true;
    ScriptedFileDialogs dialogs;
    dialogs.expectSaveAs(QStringLiteral("/daten/ALT.KXB"), QStringLiteral("/daten/FREMD.KXB"));
    ScriptedMessageBoxes boxes;
    // The overwrite question is asked and answered Yes before the lock is found, so both boxes are
    // scripted in this order.
    expectQuestion(boxes,
                   "Die Bibliothek FREMD.KXB existiert bereits! Soll sie überschrieben werden???",
                   "Überschreiben", MessageAnswer::Yes);
    expectStop(boxes,
               "Die Bibliothek FREMD.KXB wird bereits von einem anderen Programm bearbeitet "
               "(Rechner anderer-pc, Prozeß 99) und konnte nicht gespeichert werden!",
               "FEHLER");
    commands.bibliothekSpeichern();
    // Nothing was written over the other program's file.
    EXPECT_EQ(*fs.file("/daten/FREMD.KXB"), theirs);
    EXPECT_TRUE(host.modifiedFlag);
}

// Where no lock can be taken (a read-only folder), the library opens all the same.
TEST_F(LibraryCommands, ALibraryOpensWhereNoLockCanBeTaken) {
    writeLibrary(fs, "/cdrom/ALT.KXB", "/cdrom/ALT.KXR", {"Alt1"});
    // Lock files cannot be made here, and the open still goes through.
    fs.setLocksImpossible(true);
    ScriptedFileDialogs dialogs;
    dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/cdrom/ALT.KXB"));
    commands.bibliothekOeffnen();
    EXPECT_EQ(host.works, "/cdrom/ALT.KXB");
    EXPECT_EQ(works(), 1);
}

// Journals beside a library that no save of it wrote: opening it in the
// window names the journal, touches nothing, and brings the previous library
// back; the journal stays for the user to look at.
TEST_F(LibraryCommands, AJournalThatIsNotTheLibrarysIsNamedAndLeftAlone) {
    openOld();
    writeLibrary(fs, "/daten/NEU.KXB", "/daten/NEU.KXR", {"Neu"});
    fs.setFile("/etc/katalox.conf", "keep me");
    fs.setFile("/daten/ANDERE.KXB", "other works");
    // An old copy that exists, so the second journal names files that are really there.
    fs.setFile("/daten/.ANDERE.KXB.9-1-0.bak", "planted");
    const std::string j = "/daten/NEU.KXB-journal";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a file elsewhere",
         journalText({{"/etc/katalox.conf", "", "/etc/.katalox.conf.9-1-0.tmp"}}, j)},
        {"another library's files",
         journalText({{"/daten/ANDERE.KXB", "/daten/.ANDERE.KXB.9-1-0.bak",
                       "/daten/.ANDERE.KXB.9-2-0.tmp"}},
                     j)},
        {"an outside old copy",
         journalText({{"/daten/NEU.KXB", "/etc/katalox.conf", "/daten/.NEU.KXB.9-2-0.tmp"}}, j)},
        {"damaged", "katalox journal 1\nfile 7 NEU.KXB\nold 0 \nnew 3 abc\nend 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs.setFile(j, c.text);
        // Taken after the journal is planted, so the check shows opening neither made nor removed
        // any file.
        const auto before = fs.paths();
        ScriptedFileDialogs dialogs;
        dialogs.expectOpen(QStringLiteral("*.KXB"), QStringLiteral("/daten/NEU.KXB"));
        ScriptedMessageBoxes boxes;
        expectStop(boxes,
                   "Die Bibliothek NEU.KXB konnte nicht geöffnet werden! Das Sicherungsprotokoll "
                   "NEU.KXB-journal neben ihr ist unlesbar oder gehört nicht zu ihr; es wurde "
                   "nicht angewandt.",
                   "FEHLER");
        commands.bibliothekOeffnen();
        EXPECT_EQ(fs.paths(), before);
        // The outside file named in the first journal keeps its content.
        EXPECT_EQ(*fs.file("/etc/katalox.conf"), "keep me");
        EXPECT_EQ(host.works, "/daten/ALT.KXB");
        EXPECT_EQ(works(), 2);
    }
}

// The window's lock file removed while the library is open lets another
// program in; the window's next save must not erase what that one saved.
TEST_F(LibraryCommands, ASaveAfterTheLockFileWasRemovedWritesNothing) {
    openOld();
    // Removes the window's lock file while the library is still open, so another program can take
    // the library.
    fs.removeLockFile("/daten/ALT.KXB-lock");
    // The other program writes three works over the same path.
    writeLibrary(fs, "/daten/ALT.KXB", "/daten/ALT.KXR", {"Fremd1", "Fremd2", "Fremd3"});
    const std::string theirs = *fs.file("/daten/ALT.KXB");
    WorkRecord shown;
    // A change in the window so that its save would have something to write.
    ASSERT_EQ(host.lib.catalogue.deleteCurrentWork(shown), Status::Ok);
    host.modifiedFlag = true;
    ScriptedMessageBoxes boxes;
    expectStop(boxes,
               "Die Bibliothek ALT.KXB wurde inzwischen von einem anderen Programm verändert und "
               "konnte nicht gespeichert werden!",
               "FEHLER");
    EXPECT_FALSE(commands.saveLibrary());
    EXPECT_TRUE(host.modifiedFlag);
    // The other program's three-work file is still there byte for byte.
    EXPECT_EQ(*fs.file("/daten/ALT.KXB"), theirs);
}
