#pragma once

namespace katalox {

class CommandHost;

// The commands of the menu "&Regal": "&Einrichten" (401), "&Abbauen" (402) and
// "&Umbenennen" (403), each through its dialog.
class ShelfCommands {
public:
    explicit ShelfCommands(CommandHost& host) : m_host(host) {}

    void regalEinrichten();
    void regalAbbauen();
    void regalUmbenennen();

private:
    CommandHost& m_host;
};

} // namespace katalox
