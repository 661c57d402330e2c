#include "mainwindow/PrintCommands.h"

#include "mainwindow/CommandHost.h"
#include "platform/PrinterObject.h"
#include "printing/PrintChoiceDialog.h"
#include "widgets/ModalDialog.h"

namespace katalox {

void PrintCommands::drucken() {
    PrintContext context = m_context;
    if (!context.owner)
        context.owner = m_host.ownerWidget();
    const WorkRecord work = m_host.currentWork();
    if (m_host.newSignatures().empty()) {
        PrintChoiceDialog dialog(work, m_host.library(), context, m_host.ownerWidget());
        runModal(dialog);
        return;
    }
    ExtendedPrintChoiceDialog dialog(work, m_host.library(), m_host.newSignatures(), context,
                                     m_host.ownerWidget());
    runModal(dialog);
    // The labels count as printed only when their printout went to the
    // printer in full; otherwise the list stays for another try.
    if (dialog.labelsRequested() && dialog.labelsOutcome() == PrintOutcome::Finished)
        m_host.resetNewSignatures();
}

void PrintCommands::druckerInstallieren() {
    runPrinterSetup(m_printer, m_host.ownerWidget());
}

} // namespace katalox
