#include "platform/SessionBusAutolaunch.h"

#include <QAccessible>
#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <utility>

namespace katalox {

namespace {

constexpr const char* kBusAddress = "DBUS_SESSION_BUS_ADDRESS";
constexpr std::string_view kLauncher = "dbus-launch";
// What glibc's execvp searches when PATH is not set.
constexpr const char* kDefaultSearchPath = "/bin:/usr/bin";
// Debian's libdbus runs dbus-launch from here before it searches PATH.
constexpr const char* kLibdbusBinFolder = "/usr/bin";
// Not a listening socket: the connection is refused at once.
constexpr const char* kRefusingAddress = "unix:path=/dev/null";

// libdbus and Qt take an empty value as no value.
bool given(const std::optional<std::string>& value) {
    return value && !value->empty();
}

// As execve sees it: a regular file the program may execute (a script
// included, which execvp hands to the shell).
bool executable(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::optional<std::string> processVariable(const char* name) {
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

} // namespace

SessionBusAutolaunch::SessionBusAutolaunch(Environment environment, std::string binFolder)
    : m_environment(std::move(environment)), m_binFolder(std::move(binFolder)) {}

// An empty folder is the current one, as for execvp.
bool SessionBusAutolaunch::launcherIn(const std::string& folder) const {
    return executable(folder.empty() ? std::string(kLauncher)
                                     : folder + '/' + std::string(kLauncher));
}

bool SessionBusAutolaunch::cannotSucceed() const {
    if (given(m_environment(kBusAddress)) || given(m_environment("AT_SPI_BUS_ADDRESS")))
        return false;
    // Whatever is there, libdbus judges it first: leave that to it.
    if (const std::optional<std::string> runtime = m_environment("XDG_RUNTIME_DIR")) {
        struct stat status {};
        if (::lstat((*runtime + "/bus").c_str(), &status) == 0)
            return false;
    }
    if (launcherIn(m_binFolder))
        return false;
    const std::string path = m_environment("PATH").value_or(kDefaultSearchPath);
    for (std::size_t start = 0;;) {
        const std::size_t end = path.find(':', start);
        if (launcherIn(path.substr(start, end - start)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

bool SessionBusAutolaunch::startAccessibilityWithoutLaunch() {
    if (!SessionBusAutolaunch(processVariable, kLibdbusBinFolder).cannotSucceed())
        return false;
    const std::optional<std::string> before = processVariable(kBusAddress);
    qputenv(kBusAddress, kRefusingAddress);
    QAccessible::isActive(); // creates the bridge, which connects to the session bus
    if (before)
        qputenv(kBusAddress, QByteArray::fromStdString(*before));
    else
        qunsetenv(kBusAddress);
    return true;
}

} // namespace katalox
