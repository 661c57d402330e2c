/*
 * Runs the three shelf commands through their dialogs against the host's library and refreshes the
 * host afterwards. Each command returns without any change when its dialog is not accepted.
 * Otherwise it marks the library modified and calls updateCommands and fillShelfField, so the
 * command states and the shelf combobox follow the new shelf list.
 */
#include "mainwindow/ShelfCommands.h"

#include "dialogs/RegalAbbauenDialog.h"
#include "dialogs/RegalEinrichtenDialog.h"
#include "dialogs/RegalUmbenennenDialog.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/CommandTexts.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

namespace katalox {

// The dialog works on library.shelves itself; this method only carries the dialog's results over
// to the host.
void ShelfCommands::regalEinrichten() {
    RegalEinrichtenDialog dialog(m_host.library().shelves, m_host.ownerWidget());
    if (runModal(dialog) != QDialog::Accepted)
        return;
    // When the dialog hands back no name list, the host keeps the list it has.
    if (auto names = dialog.takeShelfNames())
        m_host.setShelfNames(std::move(names));
    m_host.shelfSelection() = dialog.shelfSelection();
    m_host.fillShelfField();
    m_host.updateCommands();
    m_host.setModified(true);
}

void ShelfCommands::regalAbbauen() {
    Library& library = m_host.library();
    RegalAbbauenDialog dialog(m_host.shelfNames(), m_host.shelfSelection(), m_host.ownerWidget());
    if (runModal(dialog) != QDialog::Accepted)
        return;
    const std::string& name = dialog.chosenName();
    // The shelf's code is looked up so that the catalogue can be checked before removeShelf. A
    // shelf that still holds a work is refused, so no work is left with a code that names no
    // shelf.
    const ShelfList::ShelfCode shelf = library.shelves.takeShelfCode(name);
    if (library.catalogue.anyWorkOnShelf(shelf.code)) {
        showMessage(m_host.ownerWidget(),
                    QStringLiteral("Das Regal ") + messageText(name) +
                        QStringLiteral(" kann erst dann abgebaut werden, wenn sich kein Werk") +
                        QStringLiteral(" mehr auf dem Regal befindet!"),
                    kAchtung, MessageIcon::Stop);
        return;
    }
    // Only status 11 (no shelf list) could come back, and the command is not
    // offered without shelves: the status is not examined.
    static_cast<void>(library.shelves.removeShelf(name));
    m_host.setModified(true);
    m_host.updateCommands();
    m_host.fillShelfField();
}

// The rename happens inside the dialog on the shelf list; here only the modified flag, the command
// states and the combobox are refreshed, the combobox last so it shows the new names.
void ShelfCommands::regalUmbenennen() {
    RegalUmbenennenDialog dialog(m_host.library().shelves, m_host.shelfNames(),
                                 m_host.shelfSelection(), m_host.ownerWidget());
    if (runModal(dialog) != QDialog::Accepted)
        return;
    m_host.setModified(true);
    m_host.updateCommands();
    m_host.fillShelfField();
}

} // namespace katalox
