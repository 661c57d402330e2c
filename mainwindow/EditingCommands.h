#pragma once

#include "mainwindow/Commands.h"

#include <QString>

#include <string>
#include <string_view>

namespace katalox {

class CommandHost;

// The commands that change the library or its files: new, edit and delete
// works, create, open and save libraries, set up, remove and rename shelves,
// go to a call number, the about box and the check before closing. Every
// message goes through the platform's message box, every dialog through
// runModal, so all of it runs without the real window.
class EditingCommands {
public:
    explicit EditingCommands(CommandHost& host) : m_host(host) {}

    // Runs the command when it is one of the above; false for any other number.
    bool dispatch(int command);

    void anlegen();
    void einfuegen();
    void loeschen();

    void neueBibliothek();
    void bibliothekOeffnen();
    // Opens this works file as "Bibliothek &Öffnen" does once it is chosen.
    void openLibrary(const QString& worksFile);
    void bibliothekSpeichern();
    // Writes both files under the current names; false (and the modified flag
    // kept) when either could not be written.
    bool saveLibrary();
    // True when the main window may close.
    bool closeCheck();

    void regalEinrichten();
    void regalAbbauen();
    void regalUmbenennen();

    void geheZu();
    void ueberProgramm();

private:
    // The library name of the messages: the works file's title in upper case.
    QString title() const;
    // True when the user may go on although labels are still unprinted.
    bool labelReminder();
    // The save question of New and Open; false when a wanted save failed.
    bool offerSave();

    CommandHost& m_host;
};

// The file title of a path (no folder) in upper case, as the program shows
// library names: in the library-name box and in the messages (TITLE).
QString upperFileTitle(const QString& path);
// A path as the file system takes it (the local 8-bit encoding).
std::string filePath(const QString& path);

} // namespace katalox
