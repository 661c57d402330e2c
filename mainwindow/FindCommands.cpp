/*
 * Runs the two query commands. Each first shows a modal choice dialog, scoped so it is gone before
 * the result dialog, and stops when that dialog is cancelled. The result dialog gets the criteria
 * or list kind, the library and the print context, and is shown only when its search or fill
 * returns true.
 */
#include "mainwindow/FindCommands.h"

#include "dialogs/ListenListeDialog.h"
#include "dialogs/ListenWahlDialog.h"
#include "dialogs/SuchErgebnisDialog.h"
#include "dialogs/SuchWahlDialog.h"
#include "mainwindow/CommandHost.h"
#include "widgets/ModalDialog.h"

namespace katalox {

void FindCommands::suchen() {
    Suchattribute criteria{};
    {
        SuchWahlDialog choice(m_host.shelfNames(), m_host.ownerWidget());
        runModal(choice);
        if (!choice.okPressed())
            return;
        criteria = choice.criteria();
    }
    SuchErgebnisDialog result(criteria, m_host.library(), m_context, m_host.ownerWidget());
    if (result.search())
        runModal(result);
}

void FindCommands::listen() {
    Listenart kind = Listenart::Autoren;
    {
        ListenWahlDialog choice(m_host.ownerWidget());
        runModal(choice);
        if (choice.cancelled())
            return;
        kind = choice.listenart();
    }
    ListenListeDialog list(kind, m_host.library(), m_context, m_host.ownerWidget());
    if (list.fill())
        runModal(list);
}

} // namespace katalox
