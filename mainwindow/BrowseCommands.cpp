/*
 * Carries out the browse commands and the browse scroll bar. Each one asks the catalogue to move
 * the current work record in place, then shows the status and the work's fields. geheZu asks for a
 * call number in a modal dialog, searches under a wait cursor, and shows a message when no work
 * has it.
 */
#include "mainwindow/BrowseCommands.h"

#include "dialogs/GeheZuDialog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandTexts.h"
#include "mainwindow/Commands.h"
#include "platform/WaitCursor.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

namespace katalox {
namespace {

// One browse step: its status, the fields, and the focus back to Autoren.
void browse(CommandHost& host, Status (Catalogue::*step)(WorkRecord&)) {
    // A pointer to a Catalogue member picks the step, so the four browse commands share this one
    // routine.
    const Status status = (host.library().catalogue.*step)(host.currentWork());
    host.showStatus(status);
    host.showWork();
    host.focusControl(control::Autoren);
}

} // namespace

void BrowseCommands::vorwaerts() {
    browse(m_host, &Catalogue::nextWork);
}

void BrowseCommands::zurueck() {
    browse(m_host, &Catalogue::previousWork);
}

void BrowseCommands::erstesWerk() {
    browse(m_host, &Catalogue::firstWork);
}

void BrowseCommands::letztesWerk() {
    browse(m_host, &Catalogue::lastWork);
}

void BrowseCommands::scrolledTo(int position) {
    Catalogue& catalogue = m_host.library().catalogue;
    // With an empty catalogue no move is tried; only the focus goes back.
    if (catalogue.cataloguePosition().count != 0) {
        const Status status = catalogue.gotoWork(m_host.currentWork(), position);
        m_host.showStatus(status);
        m_host.showWork();
    }
    m_host.focusControl(control::Autoren);
}

void BrowseCommands::geheZu() {
    GeheZuDialog dialog(m_host.ownerWidget());
    // Cancel searches for nothing: the fields are still written anew.
    const std::string text = runModal(dialog) == QDialog::Accepted ? dialog.signatur() : "";
    Status status;
    {
        // The wait cursor lasts only for the search and is gone before any message box appears.
        WaitCursor wait;
        status = m_host.library().catalogue.findWorkBySignatur(text, m_host.currentWork());
    }
    // Other statuses show only in the status line.
    if (status == Status::SignaturNotFound) {
        showMessage(m_host.ownerWidget(),
                    QStringLiteral("Kein Werk mit der Signatur ") + messageText(text) +
                        QStringLiteral(" in der Bibliothek ") + m_host.libraryTitle() +
                        QStringLiteral(" vorhanden!"),
                    kAchtung, MessageIcon::Stop);
    }
    // Unlike browse, the fields are shown before the status, and the focus is left where it is.
    m_host.showWork();
    m_host.showStatus(status);
}

} // namespace katalox
