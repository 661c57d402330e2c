#pragma once

namespace katalox {

class CommandHost;

// The commands of the menu "&Werk" that change works: "&Anlegen" (201),
// "&Einfügen" (202) and "&Löschen" (203). Messages go through the platform's
// message box, so all of it runs without the real window.
class WorkCommands {
public:
    explicit WorkCommands(CommandHost& host) : m_host(host) {}

    void anlegen();
    void einfuegen();
    void loeschen();

private:
    CommandHost& m_host;
};

} // namespace katalox
