#pragma once

#include "printing/PrintJob.h"

namespace katalox {

class CommandHost;

// "&Suchen" (204): the search attributes, then the found works; "&Listen"
// (105): the kind of index list, then the list. Both offer printing.
class FindCommands {
public:
    // context.openPrinter may stand in for the default printer (tests).
    explicit FindCommands(CommandHost& host, PrintContext context = {})
        : m_host(host), m_context(std::move(context)) {}

    void suchen();
    void listen();

private:
    CommandHost& m_host;
    PrintContext m_context;
};

} // namespace katalox
