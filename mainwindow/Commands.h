#pragma once

namespace katalox {

// Command numbers: menu items and toolbar buttons send the same number to the
// main window's dispatcher.
namespace command {
constexpr int NeueBibliothek = 101;
constexpr int BibliothekOeffnen = 102;
constexpr int BibliothekSpeichern = 103;
constexpr int Drucken = 104;
constexpr int Listen = 105;
constexpr int UeberProgramm = 106;
constexpr int Beenden = 107;
constexpr int DruckerInstallieren = 108;
constexpr int Anlegen = 201;
constexpr int Einfuegen = 202;
constexpr int Loeschen = 203;
constexpr int Suchen = 204;
constexpr int Vorwaerts = 301;
constexpr int Zurueck = 302;
constexpr int GeheZu = 303;
constexpr int ErstesWerk = 304;
constexpr int LetztesWerk = 305;
constexpr int RegalEinrichten = 401;
constexpr int RegalAbbauen = 402;
constexpr int RegalUmbenennen = 403;
constexpr int Hilfe = 409;
} // namespace command

// Control numbers of the main window.
namespace control {
constexpr int Autoren = 900;
constexpr int Titel = 901;
constexpr int Herausgeber = 902;
constexpr int Ort = 903;
constexpr int Jahr = 904;
constexpr int Verlag = 905;
constexpr int Auflage = 906;
constexpr int Seiten = 907;
constexpr int Band = 908;
constexpr int Heftnummer = 909;
constexpr int Schlagworte = 910;
constexpr int Jahrgang = 911;
constexpr int Bemerkung = 912;
constexpr int BrowseScrollBar = 913;
constexpr int ShelfCombo = 914;
} // namespace control

} // namespace katalox
