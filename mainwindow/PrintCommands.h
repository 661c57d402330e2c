#pragma once

#include "printing/PrintJob.h"

namespace katalox {

class CommandHost;
class PrinterObject;

// "&Drucken" (104): the print choice, and the printouts chosen; "Drucker
// installieren" (108): printer setup on the main window's printer object.
class PrintCommands {
public:
    // context.openPrinter may stand in for the default printer (tests); its
    // owner, when empty, is the host's window.
    PrintCommands(CommandHost& host, PrinterObject& printer, PrintContext context = {})
        : m_host(host), m_printer(printer), m_context(std::move(context)) {}

    void drucken();
    void druckerInstallieren();

private:
    CommandHost& m_host;
    PrinterObject& m_printer;
    PrintContext m_context;
};

} // namespace katalox
