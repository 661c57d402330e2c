/*
 * Routes command numbers to the handlers in the command table and keeps an enabled flag for each
 * number. execute checks the flag, while perform runs the handler regardless. Each run first tells
 * the run listeners, then builds a CommandContext from the host, printer and print context. enter
 * applies the table's enabling for a state through setEnabled, so the state listeners hear each
 * entry it sets.
 */
#include "mainwindow/CommandDispatcher.h"

#include "mainwindow/CommandHost.h"
#include "mainwindow/LibraryFileCommands.h"

namespace katalox {

CommandDispatcher::CommandDispatcher(CommandHost& host, PrinterObject& printer,
                                     PrintContext printing)
    : m_host(host), m_printer(printer), m_printing(std::move(printing)) {}

void CommandDispatcher::execute(int command) {
    if (isEnabled(command))
        perform(command);
}

bool CommandDispatcher::perform(int command) {
    const CommandEntry* entry = findCommand(command);
    // Numbers missing from the table, or with a null handler such as Hilfe, run nothing, and no
    // listener hears of them.
    if (entry == nullptr || entry->run == nullptr)
        return false;
    for (const RunListener& listener : m_runListeners)
        listener(command);
    // A fresh context for each run; the handlers build their short-lived command objects from it.
    CommandContext context{m_host, m_printer, m_printing};
    entry->run(context);
    return true;
}

bool CommandDispatcher::hasHandler(int command) const {
    const CommandEntry* entry = findCommand(command);
    return entry != nullptr && entry->run != nullptr;
}

bool CommandDispatcher::isEnabled(int command) const {
    const auto it = m_enabled.find(command);
    return it != m_enabled.end() && it->second;
}

void CommandDispatcher::setEnabled(int command, bool enabled) {
    // The listeners hear the value even when it did not change.
    m_enabled[command] = enabled;
    for (const StateListener& listener : m_listeners)
        listener(command, enabled);
}

void CommandDispatcher::enter(CommandState state) {
    m_state = state;
    for (const CommandEntry& entry : commandTable()) {
        const Enabling enabling = entry.enablingIn(state);
        // Keep leaves the earlier state alone; in Start every entry keeps its state.
        if (enabling != Enabling::Keep)
            setEnabled(entry.number, enabling == Enabling::On);
    }
}

void CommandDispatcher::addStateListener(StateListener listener) {
    // The new listener hears every table command's current state before it is stored, so it is not
    // told the same states twice.
    for (const CommandEntry& entry : commandTable())
        listener(entry.number, isEnabled(entry.number));
    m_listeners.push_back(std::move(listener));
}

void CommandDispatcher::addRunListener(RunListener listener) {
    m_runListeners.push_back(std::move(listener));
}

bool CommandDispatcher::closeCheck() {
    return LibraryFileCommands(m_host).closeCheck();
}

} // namespace katalox
