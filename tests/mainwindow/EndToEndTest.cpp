// One path through the program as a user takes it: from an empty start to a
// saved library with shelves, new, moved and deleted works, then reading it
// again in a fresh window. Pictures of the window after each step are written
// to the build folder.

#include "mainwindow/MainWindow.h"
#include "tests/mainwindow/MessageScript.h"
#include "tests/support/Screenshots.h"

#include "platform/FieldEdit.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

// Saves a picture of the window into the folder named by KATALOX_SCREENSHOT_DIR; the "e2e-" prefix
// and each name's leading step digit keep this test's pictures together and in order.
void shoot(MainWindow& w, const char* name) {
    saveScreenshot(w, QStringLiteral(KATALOX_SCREENSHOT_DIR),
                   QStringLiteral("e2e-") + QLatin1String(name));
}

// One work as the user enters it; shelf holds the shelf's visible name, because it is looked up in
// the shelf combobox by text, not by code.
struct Work {
    const char *autoren, *titel, *jahr, *ort, *verlag, *shelf;
};

// Anlegen, the fields typed key by key, the shelf chosen, Einfügen.
void enterWork(MainWindow& w, const Work& work) {
    // Anlegen comes first so the typed texts start a new work instead of changing the current one.
    w.commands().execute(command::Anlegen);
    // Each pair is a field edit's control id and the text typed into it; the year (904) is typed
    // before the place (903), in the order listed.
    const std::pair<int, const char*> fields[] = {{900, work.autoren},
                                                  {901, work.titel},
                                                  {904, work.jahr},
                                                  {903, work.ort},
                                                  {905, work.verlag}};
    for (const auto& [id, text] : fields)
        typeInto(w.fieldEdit(id), QString::fromUtf8(text));
    QComboBox* shelves = w.shelfCombo();
    // When the name is not in the combobox, findText gives -1, and setCurrentIndex(-1) leaves no
    // shelf selected.
    shelves->setCurrentIndex(shelves->findText(QString::fromUtf8(work.shelf)));
    // Einfuegen stores the work; when it is refused, as with the year 1525 below, the typed values
    // stay in the edits for the test to correct.
    w.commands().execute(command::Einfuegen);
}

// Answers the GEHEZU dialog by typing the call number into its control 3031 and pressing OK. The
// scripted dialogs exist only during this call, so the dialog has to open inside execute. Callers
// pass forms such as "ro2", and the test expects RO-2 to be found from them.
void goTo(MainWindow& w, const QString& signatur) {
    ScriptedDialogs dialogs;
    dialogs.expect("GEHEZU", [&](DialogDriver& d) {
        d.type("3031", signatur);
        d.ok();
    });
    w.commands().execute(command::GeheZu);
}

// Copies the current work's Signatur into a std::string, so the value stays valid after the window
// moves to another work.
std::string signaturOf(MainWindow& w) {
    return std::string(fieldText(w.currentWork(), WorkField::Signatur));
}

} // namespace

TEST(EndToEnd, NewLibraryShelvesWorksMoveDeleteSaveCloseAndOpenAgain) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A folder name with an umlaut: paths go to the file system as they are.
    const QString folder = tmp.path() + QStringLiteral("/Bücherei");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Used only at the end, to read the saved files back through the core reader, apart from the
    // window.
    PosixFileSystem files;

    // Held by unique_ptr so the first window can be destroyed before a fresh one opens the saved
    // files.
    auto w = std::make_unique<MainWindow>();
    w->show();
    shoot(*w, "0-start");

    // A new library starts with the title BUECHER.KXB and no shelves, hence NoShelves.
    w->commands().execute(command::NeueBibliothek);
    EXPECT_EQ(w->libraryTitle(), "BUECHER.KXB");
    EXPECT_EQ(w->commands().state(), CommandState::NoShelves);
    shoot(*w, "1-new-library");

    // The codes are typed in lowercase; the shelves file read back at the end holds KU and RO.
    for (const auto& shelf : {std::pair{"Romane", "ro"}, std::pair{"Kunst", "ku"}}) {
        ScriptedDialogs dialogs;
        dialogs.expect("REGAL_EINRICHTEN", [&](DialogDriver& d) {
            d.type("4001", QString::fromUtf8(shelf.first));
            d.type("4002", QString::fromUtf8(shelf.second));
            d.ok();
        });
        w->commands().execute(command::RegalEinrichten);
    }
    EXPECT_EQ(w->library().shelves.shelfCount(), 2);
    EXPECT_EQ(w->commands().state(), CommandState::ShelvesNoWorks);
    shoot(*w, "2-two-shelves");

    const Work works[] = {
        {"Fontane, Theodor", "Effi Briest", "1896", "Berlin", "Fischer", "Romane"},
        {"Mann, Thomas", "Der Zauberberg", "1924", "Berlin", "Fischer", "Romane"},
        {"Dürer, Albrecht", "Underweysung der Messung", "1525", "Nürnberg", "Andreae", "Kunst"},
        {"Zola, Emile", "Germinal", "1885", "Paris", "Charpentier", "Romane"},
        {"Gombrich, Ernst", "Die Geschichte der Kunst", "1950", "London", "Phaidon", "Kunst"},
    };
    enterWork(*w, works[0]);
    enterWork(*w, works[1]);
    // The year 1525 lies outside 1700 to 3000: refused, corrected, inserted.
    {
        // The boxes are scoped to the third work, so the stop message has to come during that
        // Einfuegen; the count of 2 below shows that the work was not inserted.
        ScriptedMessageBoxes boxes;
        expectStop(boxes, QStringLiteral("Das eingegebene Jahr liegt außerhalb des erlaubten "
                                         "Bereiches von 1700 bis 3000!"));
        enterWork(*w, works[2]);
    }
    EXPECT_EQ(w->library().catalogue.cataloguePosition().count, 2);
    // selectAll makes the typed 1725 replace 1525 instead of being added to it.
    w->fieldEdit(904)->selectAll();
    typeInto(w->fieldEdit(904), QStringLiteral("1725"));
    QComboBox* combo = w->shelfCombo();
    combo->setCurrentIndex(combo->findText(QStringLiteral("Kunst")));
    w->commands().execute(command::Einfuegen);
    enterWork(*w, works[3]);
    enterWork(*w, works[4]);
    EXPECT_EQ(w->library().catalogue.cataloguePosition().count, 5);
    // newSignatures holds one entry per inserted work whose label has not been printed: five
    // inserts give five entries.
    EXPECT_EQ(w->newSignatures().count(), 5);
    EXPECT_EQ(w->commands().state(), CommandState::Works);
    shoot(*w, "3-five-works");

    // Mann, Thomas (RO-2) moves to Kunst.
    goTo(*w, QStringLiteral("ro2"));
    EXPECT_EQ(fieldText(w->currentWork(), WorkField::Autoren), "Mann, Thomas");
    // Kunst already holds KU-1 (Dürer) and KU-2 (Gombrich), so the moved work gets KU-3, as the
    // info message and the check below expect.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Kunst")));
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes,
                       QStringLiteral("Das Regal des Werkes wurde geändert! Möchten Sie "
                                      "tatsächlich das Werk auf ein anderes Regal verlegen?"),
                       QStringLiteral("ACHTUNG "), MessageAnswer::Yes);
        expectInfo(boxes, QStringLiteral("Vergessen Sie bitte nicht, die Signatur RO-2 vom Buch "
                                         "zu entfernen und das Buch mit der neue Signatur KU-3 "
                                         "zu versehen!"));
        w->commands().execute(command::Einfuegen);
    }
    EXPECT_EQ(signaturOf(*w), "KU-3");
    EXPECT_EQ(combo->currentText(), "Kunst");
    shoot(*w, "4-moved");

    // Zola (RO-3) is deleted.
    goTo(*w, QStringLiteral("ro3"));
    {
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes,
                       QStringLiteral("Soll das aktuelle Werk mit der Signatur RO-3 tatsächlich "
                                      "aus der Bibliothek BUECHER.KXB gelöscht werden?"),
                       QStringLiteral("Löschen"), MessageAnswer::Yes);
        expectInfo(boxes, QStringLiteral("Vergessen Sie bitte nicht, die Buch-Etikette mit der "
                                         "Signatur RO-3 vom betreffenden Buch zu entfernen!"));
        // Loeschen asks first, and the Yes answer brings the label reminder; the count then drops
        // from 5 to 4.
        w->commands().execute(command::Loeschen);
    }
    EXPECT_EQ(w->library().catalogue.cataloguePosition().count, 4);
    shoot(*w, "5-deleted");

    // Saved under a new name typed without extension.
    {
        ScriptedFileDialogs dialogs;
        // The save dialog is offered BUECHER.KXB and answered with "Katalog" without extension.
        // Both files get their extension added, Katalog.KXB for works and Katalog.KXR for shelves,
        // and the title becomes KATALOG.KXB in capitals.
        dialogs.expectSaveAs(QStringLiteral("BUECHER.KXB"), folder + QStringLiteral("/Katalog"));
        w->commands().execute(command::BibliothekSpeichern);
    }
    const QString worksFile = folder + QStringLiteral("/Katalog.KXB");
    EXPECT_EQ(w->worksFileName(), worksFile);
    EXPECT_EQ(w->shelvesFileName(), folder + QStringLiteral("/Katalog.KXR"));
    EXPECT_FALSE(w->modified());
    EXPECT_EQ(w->libraryTitle(), "KATALOG.KXB");
    shoot(*w, "6-saved");

    // Closing: the labels were not printed, so the reminder comes; the
    // library was saved, so no save question.
    {
        // No labels were printed after the inserts, so the reminder comes. modified() is false
        // after saving, so no save question follows and close() succeeds.
        ScriptedMessageBoxes boxes;
        expectQuestion(boxes,
                       QStringLiteral("Es wurden noch nicht alle Signaturen der neu eingefügten "
                                      "Werke gedruckt. Trotzdem weiter?"),
                       QStringLiteral("ACHTUNG"), MessageAnswer::Yes);
        EXPECT_TRUE(w->close());
    }
    // The first window is destroyed before the fresh one opens the same files.
    w.reset();

    auto fresh = std::make_unique<MainWindow>();
    fresh->show();
    {
        ScriptedFileDialogs dialogs;
        dialogs.expectOpen(QStringLiteral("*.KXB"), worksFile);
        fresh->commands().execute(command::BibliothekOeffnen);
    }
    EXPECT_EQ(fresh->libraryTitle(), "KATALOG.KXB");
    EXPECT_EQ(fresh->commands().state(), CommandState::Works);
    shoot(*fresh, "7-opened-again");

    // What the reopened library must hold: RO-1 unchanged, the moved work only under KU-3, and
    // neither RO-2 nor RO-3.
    struct Expected {
        const char *signatur, *autoren, *shelf;
    } const expected[] = {
        {"RO-1", "Fontane, Theodor", "Romane"},
        {"KU-1", "Dürer, Albrecht", "Kunst"},
        {"KU-2", "Gombrich, Ernst", "Kunst"},
        {"KU-3", "Mann, Thomas", "Kunst"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.signatur);
        goTo(*fresh, QString::fromLatin1(e.signatur));
        EXPECT_EQ(signaturOf(*fresh), e.signatur);
        EXPECT_EQ(fresh->fieldEdit(900)->text(), QString::fromUtf8(e.autoren));
        EXPECT_EQ(fresh->shelfCombo()->currentText(), QString::fromUtf8(e.shelf));
        EXPECT_EQ(fresh->statusText(), "");
    }
    {
        ScriptedMessageBoxes boxes;
        expectStop(boxes, QStringLiteral("Kein Werk mit der Signatur RO-3 in der Bibliothek "
                                         "KATALOG.KXB vorhanden!"));
        goTo(*fresh, QStringLiteral("ro3"));
    }
    // Both shelf numbers stay 3. Romane gave out RO-1 to RO-3 before losing two works, and Kunst
    // gave out KU-1 to KU-3, so a move or a delete does not lower the number; the saved shelves
    // file shows the same 3.
    EXPECT_EQ(fresh->library().shelves.takeShelfCode("Romane").number, 3);
    EXPECT_EQ(fresh->library().shelves.takeShelfCode("Kunst").number, 3);

    // The files as the core reader sees them.
    const LibraryFileRead worksRead =
        readLibraryFile(QFile::encodeName(worksFile).toStdString(), CollectionKind::Works, files);
    ASSERT_TRUE(worksRead.ok) << worksRead.reason;
    ASSERT_EQ(worksRead.collection->count(), 4);
    EXPECT_EQ(signaturOfPacked(worksRead.collection->at(0)), "KU-1"); // Dürer
    EXPECT_EQ(signaturOfPacked(worksRead.collection->at(3)), "KU-3"); // Mann
    const LibraryFileRead shelvesRead =
        readLibraryFile(QFile::encodeName(folder + QStringLiteral("/Katalog.KXR")).toStdString(),
                        CollectionKind::Shelves, files);
    ASSERT_TRUE(shelvesRead.ok) << shelvesRead.reason;
    ASSERT_EQ(shelvesRead.collection->count(), 2);
    // Each shelf record is name, code and number joined by a backspace character, and Kunst comes
    // before Romane.
    EXPECT_EQ(shelvesRead.collection->at(0), std::string("Kunst\bKU\b3"));
    EXPECT_EQ(shelvesRead.collection->at(1), std::string("Romane\bRO\b3"));
}
