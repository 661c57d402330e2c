#pragma once

#include "mainwindow/Commands.h"

#include <array>
#include <span>

namespace katalox {

class CommandHost;
class PrinterObject;
struct PrintContext;

// What a command handler is given: the main window's state and routines, its
// printer object (printer setup) and how printouts reach the printer.
struct CommandContext {
    CommandHost& host;
    PrinterObject& printer;
    const PrintContext& printing;
};

// The states of updateCommands, chosen by the numbers of shelves and works
// alone. Start lasts from the window's creation to the first updateCommands.
enum class CommandState { Start, NoShelves, ShelvesNoWorks, Works, Works16350 };

// What updateCommands does with a command in one state.
enum class Enabling : signed char { Off, On, Keep };

// One command of the program: its number (menu item, toolbar button, key),
// whether updateCommands enables it in the states NoShelves, ShelvesNoWorks,
// Works and Works16350, and its handler (nullptr: choosing it does nothing).
// Its state at Start is the menu resource's mark.
struct CommandEntry {
    int number;
    std::array<Enabling, 4> enabling;
    void (*run)(CommandContext& context);

    Enabling enablingIn(CommandState state) const;
};

// The command table (CommandTable.cpp): every command once.
std::span<const CommandEntry> commandTable();
// The entry of a number; nullptr for a number that is no command.
const CommandEntry* findCommand(int number);

// The state for these numbers of shelves and works.
CommandState commandStateFor(int shelves, int works);

} // namespace katalox
