#pragma once

namespace katalox {

// Results of the catalogue and shelf operations. The numbers index the status
// texts of the main window's string table. A result is never dropped unseen.
enum class [[nodiscard]] Status : int{
    Ok = 0,
    EndOfLibrary = 1,     // "Bibliotheksende erreicht"
    NoLibrary = 2,        // "Keine Bibliothek geöffnet"
    LibraryEmpty = 3,     // "Bibliothek ist leer"
    StartOfLibrary = 4,   // "Bibliotheksanfang erreicht"
    NoMatch = 5,          // "Keine Übereinstimmung"
    NoMemory = 6,         // "Kein Speicher"
    DeleteFailed = 7,     // "Fehler beim Löschen"
    MissingData = 8,      // "Fehlende Daten im neuen Werk ergänzen"
    SignaturNotFound = 9, // "Werk mit der Signatur nicht in der Bibliothek"
    ShelfError = 11,      // "Fehler bei Operation mit einem Regal"
    WorksFull = 12,       // "Verfügbarer Speicher für Werke erschöpft"
    ShelvesFull = 13,     // "Verfügbarer Speicher für Regale erschöpft"
};

constexpr int statusCode(Status s) {
    return static_cast<int>(s);
}

} // namespace katalox
