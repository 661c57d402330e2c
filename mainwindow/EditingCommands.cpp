/*
 * Carries out the editing and file commands of the main window on the library that CommandHost
 * holds. dispatch maps a command number to one member. The members read or change the library, the
 * current work record and the window through the host, then refresh the fields, command states and
 * status line. The commands share two pieces of state: the modified flag and the set of new call
 * numbers. Edits set the flag and add numbers, saving clears the flag, and New, Open and closing
 * first ask about unprinted labels and unsaved changes.
 */
#include "mainwindow/EditingCommands.h"

#include "core/FileSystem.h"
#include "core/LibraryFiles.h"
#include "core/Signatur.h"
#include "dialogs/AboutBox.h"
#include "dialogs/GeheZuDialog.h"
#include "dialogs/RegalAbbauenDialog.h"
#include "dialogs/RegalEinrichtenDialog.h"
#include "dialogs/RegalUmbenennenDialog.h"
#include "mainwindow/CommandHost.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/WaitCursor.h"
#include "platform/Windows1252.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>

namespace katalox {
namespace {

// Einfügen refuses years outside 1700..3000; leadingNumber's value is compared with both bounds
// inclusively.
constexpr int kYearMin = 1700;
constexpr int kYearMax = 3000;
// These are the same numbers as control::Autoren and control::Jahr: the fields that get the focus
// after a command or after a refused year.
constexpr int kFieldAutoren = 900;
constexpr int kFieldJahr = 904;

const QString kAchtung = QStringLiteral("ACHTUNG");
const QString kFehler = QStringLiteral("FEHLER");

// Converts a Windows-1252 field to a QString, cut at its first zero byte so the tail of a
// fixed-size buffer is not shown; with no zero byte, find gives npos and substr keeps the whole
// view.
QString qt(std::string_view text) {
    return fromWindows1252(text.substr(0, text.find('\0')));
}

// The value of the leading digits of a field (blanks skipped); 0 when none.
int leadingNumber(const char* text) {
    int i = 0;
    while (text[i] == ' ')
        ++i;
    int value = 0;
    // Digits are added only while the value is below 100000, so at most six digits count and the
    // int cannot overflow; for "  1985 n. Chr." the blanks are skipped and the value runs 1, 19,
    // 198, 1985, stopping at the blank.
    for (; text[i] >= '0' && text[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// Reading a library file shows the hourglass.
bool readWorks(Catalogue& catalogue, const std::string& path, FileSystem& files) {
    // The WaitCursor lives until the function returns, so the hourglass covers the whole read.
    WaitCursor wait;
    return loadCatalogue(catalogue, path, files);
}
bool readShelves(ShelfList& shelves, const std::string& path, FileSystem& files) {
    WaitCursor wait;
    return loadShelves(shelves, path, files);
}

// A work can be added only to an existing catalogue whose count is below Catalogue::kMaxWorks;
// einfuegen checks this before a call number is assigned, so a full catalogue uses up no running
// number.
bool catalogueCanTakeAWork(const Catalogue& catalogue) {
    return catalogue.exists() && catalogue.cataloguePosition().count < Catalogue::kMaxWorks;
}

} // namespace

// QFileInfo::fileName drops the folder, then upperCase1252 raises the case; for
// "C:/daten/buecher.kxb" the result is "BUECHER.KXB".
QString upperFileTitle(const QString& path) {
    return upperCase1252(QFileInfo(path).fileName());
}

// QFile::encodeName gives the path's bytes in the local 8-bit encoding; the commands below turn
// shelves paths back with QFile::decodeName.
std::string filePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Built anew from the host's current works file name at each call, so messages use the latest name
// after bibliothekSpeichern has changed it.
QString EditingCommands::title() const {
    return upperFileTitle(m_host.worksFileName());
}

// Handles eleven numbers; printing, listing, searching and browsing are not among them and return
// false to the caller.
bool EditingCommands::dispatch(int cmd) {
    switch (cmd) {
    case command::NeueBibliothek:
        neueBibliothek();
        return true;
    case command::BibliothekOeffnen:
        bibliothekOeffnen();
        return true;
    case command::BibliothekSpeichern:
        bibliothekSpeichern();
        return true;
    case command::UeberProgramm:
        ueberProgramm();
        return true;
    case command::Anlegen:
        anlegen();
        return true;
    case command::Einfuegen:
        einfuegen();
        return true;
    case command::Loeschen:
        loeschen();
        return true;
    case command::GeheZu:
        geheZu();
        return true;
    case command::RegalEinrichten:
        regalEinrichten();
        return true;
    case command::RegalAbbauen:
        regalAbbauen();
        return true;
    case command::RegalUmbenennen:
        regalUmbenennen();
        return true;
    default:
        return false;
    }
}

// ---- Works -----------------------------------------------------------------

void EditingCommands::anlegen() {
    // Empties the current record and shows it, then marks the catalogue so the next store adds a
    // new work instead of replacing the one shown; the focus goes to Autoren for typing.
    m_host.currentWork().clear();
    m_host.showWork();
    m_host.library().catalogue.markNewWork();
    m_host.focusControl(kFieldAutoren);
    m_host.updateCommands();
    m_host.showStatus(Status::Ok);
}

void EditingCommands::einfuegen() {
    Library& library = m_host.library();
    WorkRecord& work = m_host.currentWork();
    QWidget* owner = m_host.ownerWidget();

    // Reads the window's fields into work first, so the checks below see what the user typed.
    m_host.readWork();
    // A year without leading digits yields 0 and "85" yields 85; both fall below 1700 and are
    // refused with the focus on Jahr, before anything is changed.
    const int year = leadingNumber(work.Jahr);
    if (year < kYearMin || year > kYearMax) {
        showMessage(owner,
                    QStringLiteral("Das eingegebene Jahr liegt außerhalb des erlaubten ") +
                        QStringLiteral("Bereiches von ") + QString::number(kYearMin) +
                        QStringLiteral(" bis ") + QString::number(kYearMax) + QStringLiteral("!"),
                    kAchtung, MessageIcon::Stop);
        m_host.focusControl(kFieldJahr);
        return;
    }
    // The shelf chosen in the combobox; a new or moved work gets its call number on this shelf.
    const std::string shelf = m_host.selectedShelfName();

    // Each text field passes trimField with its length (60, Bemerkung 180); showWork and readWork
    // then write the record to the window and read it back, so record and window agree before the
    // check.
    trimField(work.Autoren, 60);
    trimField(work.Titel, 60);
    trimField(work.Herausgeber, 60);
    trimField(work.Verlag, 60);
    trimField(work.Schlagworte, 60);
    trimField(work.Ort, 60);
    trimField(work.Bemerkung, 180);
    m_host.showWork();
    m_host.readWork();

    // Verlag, Autoren, Titel and Ort must each hold a letter or digit, and Jahr must have at least
    // four characters; any gap stops the insert with status MissingData and nothing stored.
    const bool complete = hasLetterOrDigit(work.Verlag, 60) && hasLetterOrDigit(work.Autoren, 60) &&
                          hasLetterOrDigit(work.Titel, 60) && hasLetterOrDigit(work.Ort, 60) &&
                          fieldText(work, WorkField::Jahr).size() >= 4;
    if (!complete) {
        showMessage(owner,
                    QStringLiteral("Im neuen Werk fehlen zwingend einzugebende Daten! Ergänzen Sie "
                                   "diese und fügen Sie das Werk neuerlich ein!"),
                    kAchtung, MessageIcon::Stop);
        m_host.showStatus(Status::MissingData);
        m_host.focusControl(kFieldAutoren);
        return;
    }

    // Shown when assignSignatur finds no number left on the shelf (its running number is at
    // kMaxRunningNumber); the record keeps its old call number and nothing is stored.
    const auto refuseNumbersUsedUp = [&] {
        showMessage(owner,
                    QStringLiteral("Auf dem Regal ") + qt(shelf) +
                        QStringLiteral(" können keine weiteren Signaturen vergeben werden, denn "
                                       "seine laufende Nummer hat den Höchstwert ") +
                        QString::number(kMaxRunningNumber) +
                        QStringLiteral(" erreicht! Bitte wählen Sie ein anderes Regal."),
                    kAchtung, MessageIcon::Stop);
        m_host.focusControl(kFieldAutoren);
    };
    // A full catalogue takes no work: no number is used, no label listed and
    // the library stays unmodified. The status text stays visible.
    const auto refuseFull = [&] {
        m_host.showStatus(library.catalogue.exists() ? Status::WorksFull : Status::NoLibrary);
        m_host.focusControl(kFieldAutoren);
    };

    // A Signatur field without a letter or digit marks a work that has never been stored; any
    // other value means the work is already in the catalogue.
    if (!hasLetterOrDigit(work.Signatur, 10)) {
        // A new work.
        if (!catalogueCanTakeAWork(library.catalogue))
            return refuseFull();
        // assignSignatur is given the record and the shelf list and returns the new call number,
        // or nullopt when the shelf has no number left.
        const std::optional<std::string> signatur = assignSignatur(work, shelf, library.shelves);
        if (!signatur)
            return refuseNumbersUsedUp();
        // A work that has just received its first call number never replaces
        // the work shown before.
        library.catalogue.markNewWork();
        // storeWork's status goes to the status line; the work counts as a change, and its number
        // joins the unprinted labels that labelReminder asks about.
        m_host.showStatus(library.catalogue.storeWork(work));
        m_host.setModified(true);
        m_host.newSignatures().insert(*signatur);
        // The combobox shows the stored work's shelf again (rewriting the
        // fields selected the first one), so that a second "&Einfügen" of
        // changes does not take it for a move to that shelf.
        m_host.fillShelfField();
    } else {
        // The first two characters of the stored call number are compared with the chosen shelf's
        // code; when they match, e.g. code "AB" and Signatur "AB0042", the work stays on its shelf
        // and is stored in place.
        const ShelfList::ShelfCode chosen = library.shelves.takeShelfCode(shelf);
        const std::string_view current = fieldText(work, WorkField::Signatur);
        if (chosen.code == current.substr(0, 2)) {
            m_host.showStatus(library.catalogue.storeWork(work));
        } else if (showMessage(owner,
                               QStringLiteral("Das Regal des Werkes wurde geändert!") +
                                   QStringLiteral(" Möchten Sie tatsächlich das Werk auf ein "
                                                  "anderes Regal ") +
                                   QStringLiteral("verlegen?"),
                               QStringLiteral("ACHTUNG "), MessageIcon::Question,
                               MessageButtons::YesNo) == MessageAnswer::Yes) {
            // A move needs room for a work just as a new work does, so a full catalogue refuses
            // the move before any number is taken.
            if (!catalogueCanTakeAWork(library.catalogue))
                return refuseFull();
            // The old call number is kept as a string before work is replaced, so the reminder can
            // name the label to remove.
            const std::string oldSignatur(current);
            // The new number is assigned to a copy, so a shelf without free numbers leaves the
            // shown record unchanged.
            WorkRecord moved = work;
            const std::optional<std::string> signatur =
                assignSignatur(moved, shelf, library.shelves);
            if (!signatur)
                return refuseNumbersUsedUp();
            // The chosen shelf becomes the window's selection; then the copy with its new call
            // number replaces the current record and is stored.
            m_host.shelfSelection() = shelf;
            work = moved;
            m_host.showStatus(library.catalogue.storeWork(work));
            m_host.setModified(true);
            m_host.newSignatures().insert(*signatur);
            showMessage(owner,
                        QStringLiteral("Vergessen Sie bitte nicht, die Signatur ") +
                            qt(oldSignatur) +
                            QStringLiteral(" vom Buch zu entfernen und das Buch ") +
                            QStringLiteral("mit der neue Signatur ") + qt(*signatur) +
                            QStringLiteral(" zu versehen!"),
                        kAchtung, MessageIcon::Information);
            m_host.showWork();
        }
        // Any edit of a stored work marks the library modified, whether or not it moved.
        m_host.setModified(true);
    }
    // Refreshes the command states, since the number of works may have changed.
    m_host.updateCommands();
    m_host.focusControl(kFieldAutoren);
}

void EditingCommands::loeschen() {
    WorkRecord& work = m_host.currentWork();
    QWidget* owner = m_host.ownerWidget();
    // Taken before the delete, so both messages still name the removed work's call number.
    const QString signatur = qt(fieldText(work, WorkField::Signatur));
    if (showMessage(owner,
                    QStringLiteral("Soll das aktuelle Werk mit der Signatur ") + signatur +
                        QStringLiteral(" tatsächlich aus der Bibliothek ") + title() +
                        QStringLiteral(" gelöscht werden?"),
                    QStringLiteral("Löschen"), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    showMessage(owner,
                QStringLiteral("Vergessen Sie bitte nicht, die Buch-Etikette mit der Signatur ") +
                    signatur + QStringLiteral(" vom betreffenden Buch zu entfernen!"),
                kAchtung, MessageIcon::Information);
    // deleteCurrentWork gets the record, and its status goes to the status line; showWork then
    // shows the record as it stands after the delete.
    m_host.showStatus(m_host.library().catalogue.deleteCurrentWork(work));
    m_host.showWork();
    m_host.updateCommands();
    m_host.setModified(true);
}

// ---- Library files -----------------------------------------------------------

bool EditingCommands::labelReminder() {
    // With no unprinted call number, nothing is asked and the caller may go on.
    if (m_host.newSignatures().empty())
        return true;
    return showMessage(m_host.ownerWidget(),
                       QStringLiteral("Es wurden noch nicht alle Signaturen der neu ") +
                           QStringLiteral("eingefügten Werke gedruckt. Trotzdem weiter?"),
                       kAchtung, MessageIcon::Question,
                       MessageButtons::YesNo) == MessageAnswer::Yes;
}

// The save question shared by offerSave and closeCheck.
static QString saveQuestion(const QString& title) {
    return QStringLiteral("Neu erfaßte bzw. geänderte Werke in die Bibliothek ") + title +
           QStringLiteral(" speichern?");
}

bool EditingCommands::offerSave() {
    // Answering No discards the changes by clearing the modified flag and lets the caller go on;
    // Yes lets the caller go on only when saveLibrary succeeds.
    if (showMessage(m_host.ownerWidget(), saveQuestion(title()), QStringLiteral("Speichern"),
                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        m_host.setModified(false);
        return true;
    }
    return saveLibrary();
}

bool EditingCommands::saveLibrary() {
    Library& library = m_host.library();
    QWidget* owner = m_host.ownerWidget();
    LibrarySaveResult result;
    {
        WaitCursor wait;
        // Writes both files under the host's current names; result.failed tells which file failed
        // and result.ok whether everything was written.
        result = saveLibraryFiles(library, filePath(m_host.worksFileName()),
                                  filePath(m_host.shelvesFileName()), m_host.fileSystem());
    }
    if (result.failed == LibraryFile::Works) {
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + title() +
                        QStringLiteral(" konnte nicht gespeichert werden!"),
                    kFehler, MessageIcon::Stop);
    } else if (result.failed == LibraryFile::Shelves) {
        showMessage(owner,
                    QStringLiteral("Die Regale der Bibliothek konnten nicht in die Datei ") +
                        m_host.shelvesFileName() + QStringLiteral(" gespeichert werden!"),
                    kFehler, MessageIcon::Stop);
    }
    const bool saved = result.ok;
    // A failed save keeps the changes marked, so closing still asks about them.
    if (saved)
        m_host.setModified(false);
    m_host.focusControl(kFieldAutoren);
    return saved;
}

void EditingCommands::neueBibliothek() {
    if (!labelReminder())
        return;
    // The flag is cleared before offerSave; whatever the answer, only a failed save brings it
    // back.
    if (m_host.modified()) {
        m_host.setModified(false);
        if (!offerSave()) {
            // The changes could not be written: the old library stays, marked.
            m_host.setModified(true);
            return;
        }
    }
    // The hourglass stays until the end, over the new lists, the default names BUECHER.KXB and
    // BUECHER.KXR, and the blank work of anlegen.
    WaitCursor wait;
    Library& library = m_host.library();
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    m_host.setFileNames(QStringLiteral("BUECHER.KXB"), QStringLiteral("BUECHER.KXR"));
    m_host.currentWork().clear();
    // An empty sorted collection replaces the shelf names, and the set of unprinted labels is
    // cleared, since neither belongs to the new library.
    m_host.setShelfNames(std::make_unique<SortedTextCollection>());
    m_host.resetNewSignatures();
    m_host.updateCommands();
    anlegen();
}

void EditingCommands::bibliothekOeffnen() {
    QWidget* owner = m_host.ownerWidget();
    // A cancelled dialog returns nullopt and leaves the library as it is.
    const std::optional<QString> chosen = openFileDialog(owner, QStringLiteral("*.KXB"));
    if (!chosen)
        return;
    openLibrary(*chosen);
}

void EditingCommands::openLibrary(const QString& worksFile) {
    QWidget* owner = m_host.ownerWidget();
    // Asks about unprinted labels and unsaved changes before any file is read; a No to the label
    // question, or a failed save, keeps the current library.
    if (!labelReminder())
        return;
    if (m_host.modified() && !offerSave())
        return;

    Library& library = m_host.library();
    FileSystem& files = m_host.fileSystem();
    // The current names are kept so the previous library can be read again if the chosen one
    // fails.
    const std::string previousWorks = filePath(m_host.worksFileName());
    const std::string previousShelves = filePath(m_host.shelvesFileName());

    bool lastReadOk = false;
    // When the works file cannot be read, only the catalogue is read again from the previous works
    // file; the shelves were not touched.
    if (!readWorks(library.catalogue, filePath(worksFile), files)) {
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + upperFileTitle(worksFile) +
                        QStringLiteral(" konnte nicht geöffnet werden!"),
                    kFehler, MessageIcon::Stop);
        lastReadOk = readWorks(library.catalogue, previousWorks, files);
    } else {
        // locateShelvesFile finds the shelves file for the chosen works file, and decodeName turns
        // its local 8-bit path back into a QString.
        const QString shelvesFile =
            QFile::decodeName(locateShelvesFile(filePath(worksFile), files).c_str());
        // File names, shelf names and new call numbers change only when both files were read.
        if (readShelves(library.shelves, filePath(shelvesFile), files)) {
            m_host.setFileNames(worksFile, shelvesFile);
            m_host.setShelfNames(std::make_unique<SortedTextCollection>());
            m_host.resetNewSignatures();
            lastReadOk = true;
        } else {
            showMessage(owner,
                        QStringLiteral("Die Regale der Bibliothek konnten nicht aus der Datei ") +
                            upperFileTitle(shelvesFile) + QStringLiteral(" geöffnet werden!"),
                        kFehler, MessageIcon::Stop);
            // By now the catalogue holds the chosen library's works, so both previous files are
            // read again; only the works read decides lastReadOk.
            lastReadOk = readWorks(library.catalogue, previousWorks, files);
            readShelves(library.shelves, previousShelves, files);
        }
    }
    // When even the previous library could not be read again, the window gets no further update.
    if (!lastReadOk)
        return;
    // Otherwise the record is emptied and the first work of whichever library is now loaded is
    // shown.
    m_host.currentWork().clear();
    m_host.showFirstWork();
    m_host.updateCommands();
    m_host.focusControl(kFieldAutoren);
}

void EditingCommands::bibliothekSpeichern() {
    QWidget* owner = m_host.ownerWidget();
    // saveAsDialog starts with the current works name; cancelling only resets the status line.
    const std::optional<QString> chosen = saveAsDialog(owner, m_host.worksFileName());
    if (!chosen) {
        m_host.showStatus(Status::Ok);
        return;
    }
    // withDefaultExtension is given the pattern *.KXB as the default for a name without an
    // extension.
    const QString worksFile = withDefaultExtension(*chosen, QStringLiteral("*.KXB"));
    // An existing file is overwritten only after a Yes; any other answer stops before the names
    // change.
    if (m_host.fileSystem().isFile(filePath(worksFile)) &&
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + upperFileTitle(worksFile) +
                        QStringLiteral(" existiert bereits! Soll sie überschrieben werden???"),
                    QStringLiteral("Überschreiben"), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        m_host.showStatus(Status::Ok);
        return;
    }
    // The new names are set before saveLibrary, which writes under the current names;
    // shelvesFileNameFor derives the shelves name from the works path.
    m_host.setFileNames(worksFile,
                        QFile::decodeName(shelvesFileNameFor(filePath(worksFile)).c_str()));
    saveLibrary();
    // The status line is reset after the save whether it worked or not; saveLibrary has already
    // reported any failure in its messages.
    m_host.showStatus(Status::Ok);
}

bool EditingCommands::closeCheck() {
    if (!labelReminder())
        return false;
    if (m_host.modified()) {
        Library& library = m_host.library();
        switch (showMessage(m_host.ownerWidget(), saveQuestion(title()),
                            QStringLiteral("Speichern"), MessageIcon::Question,
                            MessageButtons::YesNoCancel)) {
        case MessageAnswer::Yes:
            // A failed save is reported and the window stays open with the
            // changes still marked.
            if (saveLibrary()) {
                // Catalogue and shelf list are released only after a successful save, or after the
                // changes were dropped.
                library.catalogue.releaseCatalogue();
                library.shelves.releaseShelfList();
            }
            break;
        case MessageAnswer::No:
            m_host.setModified(false);
            library.catalogue.releaseCatalogue();
            library.shelves.releaseShelfList();
            break;
        default:
            break;
        }
    }
    // Cancel, or a Yes whose save failed, leaves the flag set and keeps the window open; with no
    // changes, closing is allowed once the label question is passed.
    return !m_host.modified();
}

// ---- Shelves -------------------------------------------------------------------

void EditingCommands::regalEinrichten() {
    // The dialog works on the library's shelf list directly; after OK it may hand over a new
    // collection of shelf names, which the host takes over, while an empty result keeps the
    // current names.
    RegalEinrichtenDialog dialog(m_host.library().shelves, m_host.ownerWidget());
    runModal(dialog);
    if (dialog.cancelled())
        return;
    if (auto names = dialog.takeShelfNames())
        m_host.setShelfNames(std::move(names));
    // The shelf the dialog ends on becomes the selection before the combobox is refilled.
    m_host.shelfSelection() = dialog.shelfSelection();
    m_host.fillShelfField();
    m_host.updateCommands();
    m_host.setModified(true);
}

void EditingCommands::regalAbbauen() {
    Library& library = m_host.library();
    RegalAbbauenDialog dialog(m_host.shelfNames(), m_host.shelfSelection(), m_host.ownerWidget());
    runModal(dialog);
    if (dialog.cancelled())
        return;
    const std::string& name = dialog.chosenName();
    // takeShelfCode gives the code for the chosen name; when anyWorkOnShelf finds a work with that
    // code, the shelf stays and nothing changes.
    const ShelfList::ShelfCode shelf = library.shelves.takeShelfCode(name);
    if (library.catalogue.anyWorkOnShelf(shelf.code)) {
        showMessage(m_host.ownerWidget(),
                    QStringLiteral("Das Regal ") + qt(name) +
                        QStringLiteral(" kann erst dann abgebaut werden, wenn sich kein Werk") +
                        QStringLiteral(" mehr auf dem Regal befindet!"),
                    kAchtung, MessageIcon::Stop);
        return;
    }
    // Only a shelf without works is removed; the library is then marked modified and the combobox
    // refilled without it.
    library.shelves.removeShelf(name);
    m_host.setModified(true);
    m_host.updateCommands();
    m_host.fillShelfField();
}

void EditingCommands::regalUmbenennen() {
    // The dialog gets the shelf list, the names and the selection and does the renaming itself;
    // after OK the window only marks the change and refreshes the combobox.
    RegalUmbenennenDialog dialog(m_host.library().shelves, m_host.shelfNames(),
                                 m_host.shelfSelection(), m_host.ownerWidget());
    runModal(dialog);
    if (dialog.cancelled())
        return;
    m_host.setModified(true);
    m_host.updateCommands();
    m_host.fillShelfField();
}

// ---- Go to, about ----------------------------------------------------------------

void EditingCommands::geheZu() {
    // The search runs with whatever call number the dialog returns; findWorkBySignatur fills the
    // current record on a hit, and its status decides the message.
    GeheZuDialog dialog(m_host.ownerWidget());
    runModal(dialog);
    const std::string& text = dialog.signatur();
    Status status;
    {
        WaitCursor wait;
        status = m_host.library().catalogue.findWorkBySignatur(text, m_host.currentWork());
    }
    if (status == Status::SignaturNotFound) {
        showMessage(m_host.ownerWidget(),
                    QStringLiteral("Kein Werk mit der Signatur ") + qt(text) +
                        QStringLiteral(" in der Bibliothek ") + title() +
                        QStringLiteral(" vorhanden!"),
                    kAchtung, MessageIcon::Stop);
    }
    // The record is shown and the status set in every case, found or not.
    m_host.showWork();
    m_host.showStatus(status);
}

void EditingCommands::ueberProgramm() {
    // The about box lives in a unique_ptr and is destroyed when ueberProgramm returns.
    const std::unique_ptr<QDialog> about = createAboutBox(m_host.ownerWidget());
    runModal(*about);
}

} // namespace katalox
