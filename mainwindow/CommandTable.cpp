/*
 * Holds the static table of commands. Each entry pairs a number with its enabling in four library
 * states and a handler that builds a short-lived command object from the CommandContext. The
 * dispatcher walks the table through commandTable for enter and addStateListener, and finds
 * handlers through findCommand. commandStateFor maps shelf and work counts to the state whose
 * column applies.
 */
#include "mainwindow/CommandTable.h"

#include "mainwindow/BrowseCommands.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/FindCommands.h"
#include "mainwindow/LibraryFileCommands.h"
#include "mainwindow/PrintCommands.h"
#include "mainwindow/ShelfCommands.h"
#include "mainwindow/WorkCommands.h"

#include <algorithm>

namespace katalox {
namespace {

constexpr Enabling O = Enabling::Off;
constexpr Enabling I = Enabling::On;
constexpr Enabling K = Enabling::Keep;

// A new command takes one entry here, and its handler in the part that carries
// it out. Enabling by state: NoShelves, ShelvesNoWorks, Works, Works16350.
// clang-format off
const CommandEntry kCommands[] = {
    {command::NeueBibliothek,      {K, K, I, I},
     [](CommandContext& c) { LibraryFileCommands(c.host).neueBibliothek(); }},
    {command::BibliothekOeffnen,   {K, K, I, I},
     [](CommandContext& c) { LibraryFileCommands(c.host).bibliothekOeffnen(); }},
    {command::BibliothekSpeichern, {I, I, I, I},
     [](CommandContext& c) { LibraryFileCommands(c.host).bibliothekSpeichern(); }},
    {command::Drucken,             {O, O, I, I},
     [](CommandContext& c) { PrintCommands(c.host, c.printer, c.printing).drucken(); }},
    {command::DruckerInstallieren, {K, K, I, I},
     [](CommandContext& c) { PrintCommands(c.host, c.printer, c.printing).druckerInstallieren(); }},
    {command::Listen,              {O, O, I, I},
     [](CommandContext& c) { FindCommands(c.host, c.printing).listen(); }},
    {command::UeberProgramm,       {K, K, I, I},
     [](CommandContext& c) { LibraryFileCommands(c.host).ueberProgramm(); }},
    {command::Beenden,             {K, K, I, I},
     [](CommandContext& c) { c.host.closeWindow(); }},
    {command::Anlegen,             {O, I, I, O},
     [](CommandContext& c) { WorkCommands(c.host).anlegen(); }},
    {command::Einfuegen,           {O, I, I, I},
     [](CommandContext& c) { WorkCommands(c.host).einfuegen(); }},
    {command::Loeschen,            {O, O, I, I},
     [](CommandContext& c) { WorkCommands(c.host).loeschen(); }},
    {command::Suchen,              {O, O, I, I},
     [](CommandContext& c) { FindCommands(c.host, c.printing).suchen(); }},
    {command::RegalEinrichten,     {I, I, I, I},
     [](CommandContext& c) { ShelfCommands(c.host).regalEinrichten(); }},
    {command::RegalAbbauen,        {O, I, I, I},
     [](CommandContext& c) { ShelfCommands(c.host).regalAbbauen(); }},
    {command::RegalUmbenennen,     {O, I, I, I},
     [](CommandContext& c) { ShelfCommands(c.host).regalUmbenennen(); }},
    {command::Vorwaerts,           {O, O, I, I},
     [](CommandContext& c) { BrowseCommands(c.host).vorwaerts(); }},
    {command::Zurueck,             {O, O, I, I},
     [](CommandContext& c) { BrowseCommands(c.host).zurueck(); }},
    {command::GeheZu,              {O, O, I, I},
     [](CommandContext& c) { BrowseCommands(c.host).geheZu(); }},
    {command::ErstesWerk,          {O, O, I, I},
     [](CommandContext& c) { BrowseCommands(c.host).erstesWerk(); }},
    {command::LetztesWerk,         {O, O, I, I},
     [](CommandContext& c) { BrowseCommands(c.host).letztesWerk(); }},
    {command::Hilfe,               {O, O, O, O}, nullptr}, // never chosen
};
// clang-format on

} // namespace

// The array index follows the column order of the table. Start has no column and gives Keep, so
// entering Start changes no command. Example: Anlegen's {O, I, I, O} gives Off for Works16350.
Enabling CommandEntry::enablingIn(CommandState state) const {
    switch (state) {
    case CommandState::NoShelves:
        return enabling[0];
    case CommandState::ShelvesNoWorks:
        return enabling[1];
    case CommandState::Works:
        return enabling[2];
    case CommandState::Works16350:
        return enabling[3];
    case CommandState::Start:
        break;
    }
    return Enabling::Keep;
}

// The span holds every entry, Hilfe included, whose enabling is Off in all four states.
std::span<const CommandEntry> commandTable() {
    return kCommands;
}

// A linear search in which the first matching entry wins; an unknown number gives nullptr.
const CommandEntry* findCommand(int number) {
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [number](const CommandEntry& e) { return e.number == number; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

// Shelves are checked first: (0, 5) gives NoShelves, (3, 0) ShelvesNoWorks, (3, 16350) Works16350,
// and (3, 16351) falls through to Works.
CommandState commandStateFor(int shelves, int works) {
    if (shelves == 0)
        return CommandState::NoShelves;
    if (works == 0)
        return CommandState::ShelvesNoWorks;
    // Exactly this number, not more: a file may hold more works.
    if (works == 16350)
        return CommandState::Works16350;
    return CommandState::Works;
}

} // namespace katalox
