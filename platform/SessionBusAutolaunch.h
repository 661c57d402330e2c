#pragma once

#include <functional>
#include <optional>
#include <string>

namespace katalox {

// Where no D-Bus session bus is given, libdbus tries to start one the first
// time a program connects to it: it forks the whole program and runs
// dbus-launch, from its own bin folder first, then along PATH. The
// accessibility bridge connects at the window's first accessible name, before
// the window is mapped; where no dbus-launch is installed, the fork of a large
// program and the wait for its failing child cost milliseconds for nothing.
// This sees when the launch cannot succeed and only then lets that first
// connection fail at once. Wherever a bus or a dbus-launch exists, nothing
// changes.
class SessionBusAutolaunch {
public:
    // A variable's value; nothing when it is not set.
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    // binFolder: where libdbus looks for dbus-launch before it searches PATH.
    SessionBusAutolaunch(Environment environment, std::string binFolder);

    // True only when a first connection to the session bus would run
    // dbus-launch and no dbus-launch can start: no bus address given, no
    // accessibility bus given (the bridge would use that one instead), nothing
    // at $XDG_RUNTIME_DIR/bus (libdbus would connect there) and no executable
    // dbus-launch in the bin folder or in any folder of PATH.
    bool cannotSucceed() const;

    // Called once in the program after QApplication, before anything has
    // connected to the session bus. When the launch cannot succeed with the
    // program's own environment, creates the accessibility bridge while the
    // session bus address names a socket that refuses at once, then puts the
    // environment back as it was. Returns whether it did so. libdbus keeps
    // the address it read for the rest of the process, so no later connection
    // tries the launch either.
    static bool startAccessibilityWithoutLaunch();

private:
    bool launcherIn(const std::string& folder) const;

    Environment m_environment;
    std::string m_binFolder;
};

} // namespace katalox
