/*
 * Wires the editing and printing parts into a main window. Each part is made as a shared object,
 * its handlers are registered as lambdas holding a raw pointer to it, and the shared pointer is
 * handed to keepPart. The raw pointers stay valid only while the window keeps the part.
 */
#include "mainwindow/CommandParts.h"

#include "mainwindow/EditingCommands.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/PrintCommands.h"
#include "platform/PrinterObject.h"

#include <memory>

namespace katalox {

void installCommandParts(MainWindow& window) {
    installEditingCommands(window);
    installPrintCommands(window);
    // Further parts (the toolbars) install theirs here.
}

void installEditingCommands(MainWindow& window) {
    auto editing = std::make_shared<EditingCommands>(window);
    // The lambdas capture the raw pointer, not the shared pointer, so only keepPart owns the part.
    EditingCommands* commands = editing.get();
    for (int number : {command::NeueBibliothek, command::BibliothekOeffnen,
                       command::BibliothekSpeichern, command::UeberProgramm, command::Anlegen,
                       command::Einfuegen, command::Loeschen, command::GeheZu,
                       command::RegalEinrichten, command::RegalAbbauen, command::RegalUmbenennen})
        window.setCommandHandler(number, [commands, number] { commands->dispatch(number); });
    // The close check and the library opener also go to the editing part, not to the dispatcher's
    // table.
    window.setCloseCheck([commands] { return commands->closeCheck(); });
    window.setLibraryOpener(
        [commands](const QString& worksFile) { commands->openLibrary(worksFile); });
    window.keepPart(std::move(editing));
}

void installPrintCommands(MainWindow& window) {
    // The printer object is made with the window from the default printer.
    auto printer = std::make_shared<PrinterObject>();
    // PrintCommands holds a reference to *printer, so the printer object must stay alive as long
    // as this part.
    auto printing = std::make_shared<PrintCommands>(window, *printer);
    PrintCommands* commands = printing.get();
    for (int number : {command::Drucken, command::DruckerInstallieren})
        window.setCommandHandler(number, [commands, number] { commands->dispatch(number); });
    // Both objects go to the window, which keeps the referenced printer alive alongside the part.
    window.keepPart(std::move(printer));
    window.keepPart(std::move(printing));
}

} // namespace katalox
