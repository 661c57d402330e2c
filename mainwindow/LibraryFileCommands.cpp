/*
 * Carries out the main window's library-file commands: new, open, save under a name, the check
 * before closing and the about box. A lock file marks a library as held by one program. Opening
 * takes the chosen library's lock before any question and reads both files through a PairSnapshot;
 * if either read fails, it reads the previous library again, and only a full success moves the new
 * lock into the host. Saving first takes the lock for a new name, then writes both files with it.
 * The modified flag and the set of unprinted call numbers decide which questions are asked.
 */
#include "mainwindow/LibraryFileCommands.h"

#include "dialogs/AboutBox.h"
#include "mainwindow/BrowseCommands.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandTexts.h"
#include "mainwindow/Commands.h"
#include "mainwindow/WorkCommands.h"
#include "platform/FileDialogs.h"
#include "platform/WaitCursor.h"
#include "platform/Windows1252.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryLock.h"
#include "storage/PairSnapshot.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace katalox {
namespace {

// Reading a library file shows the hourglass. The window names no reason for
// a refused file: its open-failure message is the same for every one.
bool readWorks(Catalogue& catalogue, const std::string& path, FileSystem& files) {
    WaitCursor wait;
    return loadCatalogue(catalogue, path, files).ok;
}
bool readShelves(ShelfList& shelves, const std::string& path, FileSystem& files) {
    WaitCursor wait;
    return loadShelves(shelves, path, files).ok;
}

// The message for a library another program holds: its name and, where the
// lock file tells, the machine and process.
void showLockedMessage(QWidget* owner, const QString& title, const LockHolder& holder,
                       bool saving) {
    // who names both machine and process when both are known, only the process when the host is
    // empty, and nothing when the pid is 0; e.g. pid 4711 without a host gives " (Prozeß 4711)".
    QString who;
    if (!holder.host.empty() && holder.pid != 0)
        who = QStringLiteral(" (Rechner ") + QString::fromLocal8Bit(holder.host.c_str()) +
              QStringLiteral(", Prozeß ") + QString::number(holder.pid) + QStringLiteral(")");
    else if (holder.pid != 0)
        who = QStringLiteral(" (Prozeß ") + QString::number(holder.pid) + QStringLiteral(")");
    const QString text =
        QStringLiteral("Die Bibliothek ") + title +
        QStringLiteral(" wird bereits von einem anderen Programm bearbeitet") + who +
        (saving
             ? QStringLiteral(" und konnte nicht gespeichert werden!")
             : QStringLiteral("! Sie kann erst geöffnet werden, wenn sie dort geschlossen ist."));
    // A refused save is an error (FEHLER); a refused open is only a warning (ACHTUNG), with the
    // hint to close the library elsewhere first.
    showMessage(owner, text, saving ? kFehler : kAchtung, MessageIcon::Stop);
}

// The journal beside a library, by its name in the folder.
QString journalName(const std::string& worksPath, FileSystem& files) {
    // The works path goes through the file system's finalPath before journalFileFor derives the
    // journal beside it; only the journal's file name goes into messages.
    return QFile::decodeName(fileNameOf(journalFileFor(files.finalPath(worksPath))).c_str());
}

// What stopped a save besides the files themselves: the lock or the journal.
QString saveFailureText(const QString& title, const LibrarySaveResult& result,
                        const QString& journal) {
    const QString failed = QStringLiteral("Die Bibliothek ") + title +
                           QStringLiteral(" konnte nicht gespeichert werden!");
    // The cases are checked in order: a lost lock wins over a journal problem, which wins over a
    // journal write failure; any other failure gets the short text.
    if (result.lockLost)
        return QStringLiteral("Die Bibliothek ") + title +
               QStringLiteral(" wurde inzwischen von einem anderen Programm verändert und ") +
               QStringLiteral("konnte nicht gespeichert werden!");
    if (!result.problem.empty())
        return failed + QStringLiteral(" Das Sicherungsprotokoll ") + journal +
               QStringLiteral(" neben ihr gehört nicht zu ihr; es wurde nicht angewandt.");
    if (result.failed == LibraryFile::Journal)
        return failed + QStringLiteral(" Das Sicherungsprotokoll ") + journal +
               QStringLiteral(" konnte nicht geschrieben werden.");
    return failed;
}

QString saveQuestion(const QString& title) {
    return QStringLiteral("Neu erfaßte bzw. geänderte Werke in die Bibliothek ") + title +
           QStringLiteral(" speichern?");
}

} // namespace

std::string filePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool LibraryFileCommands::labelReminder() {
    if (m_host.newSignatures().empty())
        return true;
    return showMessage(m_host.ownerWidget(),
                       QStringLiteral("Es wurden noch nicht alle Signaturen der neu ") +
                           QStringLiteral("eingefügten Werke gedruckt. Trotzdem weiter?"),
                       kAchtung, MessageIcon::Question,
                       MessageButtons::YesNo) == MessageAnswer::Yes;
}

bool LibraryFileCommands::offerSave() {
    if (showMessage(m_host.ownerWidget(), saveQuestion(m_host.libraryTitle()),
                    QStringLiteral("Speichern"), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        m_host.setModified(false);
        return true;
    }
    return saveLibrary();
}

bool LibraryFileCommands::saveLibrary() {
    Library& library = m_host.library();
    QWidget* owner = m_host.ownerWidget();
    FileSystem& files = m_host.fileSystem();
    const std::string works = filePath(m_host.worksFileName());
    // The first save of a library (or under a new name) takes its lock and
    // lets go of the one held so far.
    LibraryLock& lock = m_host.libraryLock();
    // A lock that already covers this works path is kept; otherwise a new one is taken, and a Busy
    // result stops before anything is written, returning false with the changes still marked.
    if (!lock.covers(works, files)) {
        LibraryLock taken = LibraryLock::take(works, files);
        if (taken.state() == LibraryLock::State::Busy) {
            showLockedMessage(owner, m_host.libraryTitle(), taken.holder(), true);
            m_host.focusControl(control::Autoren);
            return false;
        }
        lock = std::move(taken);
    }
    LibrarySaveResult result;
    {
        WaitCursor wait;
        // The lock is passed to the save; result.locked means another holder was found during the
        // save, and it is reported before any file failure.
        result = saveLibraryFiles(library, works, filePath(m_host.shelvesFileName()), files, &lock);
    }
    if (result.locked) {
        showLockedMessage(owner, m_host.libraryTitle(), result.holder, true);
    } else if (result.failed == LibraryFile::Works || result.failed == LibraryFile::Journal) {
        showMessage(owner,
                    saveFailureText(m_host.libraryTitle(), result, journalName(works, files)),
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
    m_host.focusControl(control::Autoren);
    return saved;
}

void LibraryFileCommands::neueBibliothek() {
    if (!labelReminder())
        return;
    if (m_host.modified()) {
        m_host.setModified(false);
        if (!offerSave()) {
            // The changes could not be written: the old library stays, marked.
            m_host.setModified(true);
            return;
        }
    }
    WaitCursor wait;
    // The old library's lock is let go before its lists are replaced; the new library holds no
    // lock until its first save takes one.
    m_host.libraryLock().release();
    Library& library = m_host.library();
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    m_host.setFileNames(QStringLiteral("BUECHER.KXB"), QStringLiteral("BUECHER.KXR"));
    m_host.currentWork().clear();
    m_host.setShelfNames(std::make_unique<SortedTextCollection>());
    m_host.resetNewSignatures();
    m_host.updateCommands();
    // A temporary WorkCommands starts the blank first work, as Anlegen does.
    WorkCommands(m_host).anlegen();
}

// The folder the open and save dialogs start in: the folder of an absolute works path, else the
// last opened library's folder, else the current directory; a new library's name BUECHER.KXB is
// relative, so it falls to the second choice.
QString LibraryFileCommands::dialogFolder() const {
    const QFileInfo works(m_host.worksFileName());
    if (works.isAbsolute())
        return works.absolutePath();
    if (!m_host.lastLibraryFolder().isEmpty())
        return m_host.lastLibraryFolder();
    return QDir::currentPath();
}

void LibraryFileCommands::bibliothekOeffnen() {
    QWidget* owner = m_host.ownerWidget();
    const std::optional<QString> chosen =
        openFileDialog(owner, QStringLiteral("*.KXB"), dialogFolder());
    if (!chosen)
        return;
    openLibrary(*chosen);
}

void LibraryFileCommands::openLibrary(const QString& worksFile) {
    QWidget* owner = m_host.ownerWidget();
    const std::string chosenPath = filePath(worksFile);
    FileSystem& files = m_host.fileSystem();
    LibraryLock& heldLock = m_host.libraryLock();
    // A library another program (or window) has open is not opened here.
    LibraryLock chosenLock;
    // The lock is taken before the label and save questions, so a library held elsewhere is
    // refused without asking anything; reopening the library already held here takes no second
    // lock.
    if (!heldLock.covers(chosenPath, files)) {
        chosenLock = LibraryLock::take(chosenPath, files);
        if (chosenLock.state() == LibraryLock::State::Busy) {
            showLockedMessage(owner, upperFileTitle(worksFile), chosenLock.holder(), false);
            return;
        }
    }
    // chosenLock stays local until the open succeeds; a No here leaves the held lock as it is.
    if (!labelReminder())
        return;
    if (m_host.modified() && !offerSave())
        return;

    Library& library = m_host.library();
    const std::string previousWorks = filePath(m_host.worksFileName());
    const std::string previousShelves = filePath(m_host.shelvesFileName());
    // Reads the previous library again after a failed open. With no previous works name it only
    // tries the empty path; otherwise it reads through a snapshot of the previous pair, and reads
    // the shelves too when withShelves is set, as after a failed shelves read.
    const auto readPrevious = [&](bool withShelves) {
        if (previousWorks.empty()) // no library before: nothing to read again
            return readWorks(library.catalogue, previousWorks, files);
        PairSnapshot previous(files, previousWorks, heldLock.held());
        const bool ok = readWorks(library.catalogue, previousWorks, previous);
        if (withShelves)
            readShelves(library.shelves, previousShelves, previous);
        return ok;
    };

    bool lastReadOk = false;
    // Both files of one save; a save cut short by a crash is rolled back first.
    PairSnapshot pair(files, chosenPath, chosenLock.held() || heldLock.covers(chosenPath, files));
    if (!readWorks(library.catalogue, chosenPath, pair)) {
        // A journal that is not obeyed is named, so the user knows what to remove.
        const QString reason =
            pair.problem().empty()
                ? QString()
                : QStringLiteral(" Das Sicherungsprotokoll ") + journalName(chosenPath, files) +
                      QStringLiteral(" neben ihr ist unlesbar oder gehört nicht zu ihr; es ") +
                      QStringLiteral("wurde nicht angewandt.");
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + upperFileTitle(worksFile) +
                        QStringLiteral(" konnte nicht geöffnet werden!") + reason,
                    kFehler, MessageIcon::Stop);
        lastReadOk = readPrevious(false);
    } else {
        // The shelves path comes from the snapshot, which pairs it with the works file.
        const QString shelvesFile = QFile::decodeName(pair.shelvesPath().c_str());
        if (readShelves(library.shelves, filePath(shelvesFile), pair)) {
            m_host.setFileNames(worksFile, shelvesFile);
            m_host.setShelfNames(std::make_unique<SortedTextCollection>());
            m_host.resetNewSignatures();
            // When the held lock already covers this path, as on reopening the same library, it is
            // kept, and chosenLock was never taken.
            if (!heldLock.covers(chosenPath, files))
                heldLock = std::move(chosenLock); // the previous library's lock goes
            // Later open and save dialogs start in this folder while the works name is not
            // absolute.
            m_host.lastLibraryFolder() = QFileInfo(worksFile).absolutePath();
            lastReadOk = true;
        } else {
            showMessage(owner,
                        QStringLiteral("Die Regale der Bibliothek konnten nicht aus der Datei ") +
                            upperFileTitle(shelvesFile) + QStringLiteral(" geöffnet werden!"),
                        kFehler, MessageIcon::Stop);
            lastReadOk = readPrevious(true);
        }
    }
    if (!lastReadOk)
        return;
    m_host.currentWork().clear();
    // Shows the first work through a temporary BrowseCommands after the record is emptied.
    BrowseCommands(m_host).erstesWerk();
    m_host.updateCommands();
    m_host.focusControl(control::Autoren);
}

void LibraryFileCommands::bibliothekSpeichern() {
    QWidget* owner = m_host.ownerWidget();
    const std::optional<QString> chosen =
        saveAsDialog(owner, m_host.worksFileName(), dialogFolder());
    if (!chosen) {
        m_host.showStatus(Status::Ok);
        return;
    }
    const QString worksFile = withDefaultExtension(*chosen, QStringLiteral("*.KXB"));
    if (m_host.fileSystem().isFile(filePath(worksFile)) &&
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + upperFileTitle(worksFile) +
                        QStringLiteral(" existiert bereits! Soll sie überschrieben werden???"),
                    QStringLiteral("Überschreiben"), MessageIcon::Question,
                    MessageButtons::YesNo) != MessageAnswer::Yes) {
        m_host.showStatus(Status::Ok);
        return;
    }
    // With the new name set, saveLibrary finds no lock covering it and takes one, letting go of
    // the old library's lock.
    m_host.setFileNames(worksFile,
                        QFile::decodeName(shelvesFileNameFor(filePath(worksFile)).c_str()));
    saveLibrary();
    m_host.showStatus(Status::Ok);
}

bool LibraryFileCommands::closeCheck() {
    if (!labelReminder())
        return false;
    if (m_host.modified()) {
        Library& library = m_host.library();
        // Cancel, or a Yes whose save failed, leaves the modified flag set, so the final result
        // keeps the window open.
        switch (showMessage(m_host.ownerWidget(), saveQuestion(m_host.libraryTitle()),
                            QStringLiteral("Speichern"), MessageIcon::Question,
                            MessageButtons::YesNoCancel)) {
        case MessageAnswer::Yes:
            // A failed save is reported and the window stays open with the
            // changes still marked.
            if (saveLibrary()) {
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
    return !m_host.modified();
}

void LibraryFileCommands::ueberProgramm() {
    // The about box is owned by a unique_ptr and destroyed when the command returns.
    const std::unique_ptr<QDialog> about = createAboutBox(m_host.ownerWidget());
    runModal(*about);
}

} // namespace katalox
