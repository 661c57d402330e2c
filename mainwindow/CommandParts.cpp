#include "CommandParts.h"

#include "EditingCommands.h"
#include "MainWindow.h"

#include <memory>

namespace katalox {

void installCommandParts(MainWindow& window) {
    installEditingCommands(window);
    // Further parts (printing 104 and 108, the toolbars) install theirs here.
}

void installEditingCommands(MainWindow& window) {
    auto editing = std::make_shared<EditingCommands>(window);
    EditingCommands* commands = editing.get();
    for (int number : {command::NeueBibliothek, command::BibliothekOeffnen,
                       command::BibliothekSpeichern, command::UeberProgramm, command::Anlegen,
                       command::Einfuegen, command::Loeschen, command::GeheZu,
                       command::RegalEinrichten, command::RegalAbbauen, command::RegalUmbenennen})
        window.setCommandHandler(number, [commands, number] { commands->dispatch(number); });
    window.setCloseCheck([commands] { return commands->closeCheck(); });
    window.keepPart(std::move(editing));
}

} // namespace katalox
