#pragma once

namespace katalox {

class MainWindow;

// Installs the command handlers of every part of the program into a new main
// window (called by its constructor). Each part adds one install function here.
void installCommandParts(MainWindow& window);

// The commands 101-103, 106, 201-203, 303, 401-403 and the close check.
void installEditingCommands(MainWindow& window);

// The commands 104 (print choice and printouts) and 108 (printer setup), with
// the window's printer object.
void installPrintCommands(MainWindow& window);

// The commands 204 (search) and 105 (index lists).
void installFindCommands(MainWindow& window);

} // namespace katalox
