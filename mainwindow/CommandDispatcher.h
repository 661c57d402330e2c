#pragma once

#include "mainwindow/CommandTable.h"
#include "printing/PrintJob.h"

#include <functional>
#include <map>
#include <vector>

namespace katalox {

class CommandHost;
class PrinterObject;

// The one dispatcher of the command numbers: menu items, toolbar buttons and
// keys send their number to execute(); the handlers and the enabling rules
// come from the command table. It keeps which commands are enabled and tells
// every listener (the menu items, the toolbar buttons) when updateCommands
// sets a state.
class CommandDispatcher {
public:
    // printing.openPrinter may stand in for the default printer (tests); its
    // owner, when empty, is the host's window.
    CommandDispatcher(CommandHost& host, PrinterObject& printer, PrintContext printing = {});

    // A command from the menu, a toolbar button or a key: runs its handler
    // when the command is enabled.
    void execute(int command);
    // Runs the handler whatever the command's state; false when the number
    // has none.
    bool perform(int command);
    bool hasHandler(int command) const;

    // Commands never set are disabled.
    bool isEnabled(int command) const;
    // Sets one command's state (the start state from the menu resource) and
    // tells the listeners.
    void setEnabled(int command, bool enabled);
    // updateCommands' part: enables or grays every command as the table says
    // for this state.
    void enter(CommandState state);
    CommandState state() const { return m_state; }

    // Told each command state that is set, whether it changed or not. A new
    // listener is told every command's state at once, so what it shows
    // follows the table from the start.
    using StateListener = std::function<void(int command, bool enabled)>;
    void addStateListener(StateListener listener);
    // Told the number of each command whose handler is about to run.
    using RunListener = std::function<void(int command)>;
    void addRunListener(RunListener listener);

    // Asked before the main window closes; true lets it close.
    bool closeCheck();

private:
    CommandHost& m_host;
    PrinterObject& m_printer;
    PrintContext m_printing;
    std::map<int, bool> m_enabled;
    CommandState m_state = CommandState::Start;
    std::vector<StateListener> m_listeners;
    std::vector<RunListener> m_runListeners;
};

} // namespace katalox
