#pragma once

#include <QString>

#include <string>

namespace katalox {

class CommandHost;

// The commands of the menu "&Datei" apart from printing and lists: "&Neue
// Bibliothek" (101), "Bibliothek &Öffnen" (102), "Bibliothek &Speichern"
// (103), "&Über Programm ..." (106), and the check before the main window
// closes. Every message goes through the platform's message box, every
// dialog through runModal, so all of it runs without the real window.
class LibraryFileCommands {
public:
    explicit LibraryFileCommands(CommandHost& host) : m_host(host) {}

    void neueBibliothek();
    void bibliothekOeffnen();
    // Opens this works file as "Bibliothek &Öffnen" does once it is chosen.
    void openLibrary(const QString& worksFile);
    void bibliothekSpeichern();
    void ueberProgramm();

    // Writes both files under the current names; false (and the modified flag
    // kept) when either could not be written.
    bool saveLibrary();
    // True when the main window may close.
    bool closeCheck();

private:
    // True when the user may go on although labels are still unprinted.
    bool labelReminder();
    // The save question of New and Open; false when a wanted save failed.
    bool offerSave();
    // Where the open and save dialogs start: the folder of the open library,
    // else of the library opened last in this run, else the current folder.
    QString dialogFolder() const;

    CommandHost& m_host;
};

// A path as the file system takes it (the local 8-bit encoding).
std::string filePath(const QString& path);

} // namespace katalox
