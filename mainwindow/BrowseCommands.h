#pragma once

namespace katalox {

class CommandHost;

// The commands of the menu "&Blättern": "&Vorwärts" (301), "&Zurück" (302),
// "&Gehe zu Werk ..." (303), "&Erstes Werk" (304), "&Letztes Werk" (305), and
// the notifications of the browse scroll bar 913.
class BrowseCommands {
public:
    explicit BrowseCommands(CommandHost& host) : m_host(host) {}

    void vorwaerts();
    void zurueck();
    void geheZu();
    void erstesWerk();
    void letztesWerk();

    // The scroll bar was moved to this position (1 for the first work).
    void scrolledTo(int position);

private:
    CommandHost& m_host;
};

} // namespace katalox
