#include "mainwindow/LibraryFileCommands.h"

#include "core/FileSystem.h"
#include "core/LibraryFiles.h"
#include "dialogs/AboutBox.h"
#include "mainwindow/BrowseCommands.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandTexts.h"
#include "mainwindow/Commands.h"
#include "mainwindow/WorkCommands.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/WaitCursor.h"

#include <QDialog>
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

QString saveQuestion(const QString& title) {
    return QStringLiteral("Neu erfaßte bzw. geänderte Werke in die Bibliothek ") + title +
           QStringLiteral(" speichern?");
}

} // namespace

QString upperFileTitle(const QString& path) {
    return upperCase1252(QFileInfo(path).fileName());
}

std::string filePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString LibraryFileCommands::title() const {
    return upperFileTitle(m_host.worksFileName());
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
    if (showMessage(m_host.ownerWidget(), saveQuestion(title()), QStringLiteral("Speichern"),
                    MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes) {
        m_host.setModified(false);
        return true;
    }
    return saveLibrary();
}

bool LibraryFileCommands::saveLibrary() {
    Library& library = m_host.library();
    QWidget* owner = m_host.ownerWidget();
    LibrarySaveResult result;
    {
        WaitCursor wait;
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
    Library& library = m_host.library();
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    m_host.setFileNames(QStringLiteral("BUECHER.KXB"), QStringLiteral("BUECHER.KXR"));
    m_host.currentWork().clear();
    m_host.setShelfNames(std::make_unique<SortedTextCollection>());
    m_host.resetNewSignatures();
    m_host.updateCommands();
    WorkCommands(m_host).anlegen();
}

void LibraryFileCommands::bibliothekOeffnen() {
    QWidget* owner = m_host.ownerWidget();
    const std::optional<QString> chosen = openFileDialog(owner, QStringLiteral("*.KXB"));
    if (!chosen)
        return;
    openLibrary(*chosen);
}

void LibraryFileCommands::openLibrary(const QString& worksFile) {
    QWidget* owner = m_host.ownerWidget();
    if (!labelReminder())
        return;
    if (m_host.modified() && !offerSave())
        return;

    Library& library = m_host.library();
    FileSystem& files = m_host.fileSystem();
    const std::string previousWorks = filePath(m_host.worksFileName());
    const std::string previousShelves = filePath(m_host.shelvesFileName());

    bool lastReadOk = false;
    if (!readWorks(library.catalogue, filePath(worksFile), files)) {
        showMessage(owner,
                    QStringLiteral("Die Bibliothek ") + upperFileTitle(worksFile) +
                        QStringLiteral(" konnte nicht geöffnet werden!"),
                    kFehler, MessageIcon::Stop);
        lastReadOk = readWorks(library.catalogue, previousWorks, files);
    } else {
        const QString shelvesFile =
            QFile::decodeName(locateShelvesFile(filePath(worksFile), files).c_str());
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
            lastReadOk = readWorks(library.catalogue, previousWorks, files);
            readShelves(library.shelves, previousShelves, files);
        }
    }
    if (!lastReadOk)
        return;
    m_host.currentWork().clear();
    BrowseCommands(m_host).erstesWerk();
    m_host.updateCommands();
    m_host.focusControl(control::Autoren);
}

void LibraryFileCommands::bibliothekSpeichern() {
    QWidget* owner = m_host.ownerWidget();
    const std::optional<QString> chosen = saveAsDialog(owner, m_host.worksFileName());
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
        switch (showMessage(m_host.ownerWidget(), saveQuestion(title()),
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
    const std::unique_ptr<QDialog> about = createAboutBox(m_host.ownerWidget());
    runModal(*about);
}

} // namespace katalox
