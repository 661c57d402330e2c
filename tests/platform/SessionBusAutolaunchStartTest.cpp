// Each case starts the accessibility bridge in a child of the test process
// (libdbus reads the session bus address once per process; the test process
// itself never starts Qt), on the X11 window system, where libdbus would
// launch a bus. The child counts its own forks.
#include "platform/SessionBusAutolaunch.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace katalox {
namespace {

namespace fs = std::filesystem;

std::atomic<int> forks{0};

std::vector<std::string> environmentNow() {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        variables.emplace_back(*v);
    std::sort(variables.begin(), variables.end());
    return variables;
}

enum class BusAddress { Unset, Empty };

struct Start {
    bool withTheCheck;
    BusAddress address;
};

struct Seen {
    bool skipped = false;
    int forks = -1;
    bool environmentUnchanged = false;
    bool connected = false;
};

// In the child: the environment of a session without a bus (PATH only the
// case's folder), the application, then the bridge as the program starts it.
[[noreturn]] void startTheBridge(const fs::path& folder, Start how) {
    ::pthread_atfork([] { ++forks; }, nullptr, nullptr);
    ::setenv("PATH", (folder / "path").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    if (how.address == BusAddress::Unset)
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
    Seen seen;
    {
        int argc = 1;
        char name[] = "platform_x11_bus_tests";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        const std::vector<std::string> before = environmentNow();
        if (how.withTheCheck)
            seen.skipped = SessionBusAutolaunch::startAccessibilityWithoutLaunch();
        else
            QAccessible::isActive();
        seen.environmentUnchanged = environmentNow() == before;
        seen.connected = QDBusConnection::sessionBus().isConnected();
        seen.forks = forks;
    }
    std::ofstream(folder / "seen") << seen.skipped << ' ' << seen.forks << ' '
                                   << seen.environmentUnchanged << ' ' << seen.connected << '\n';
    std::exit(0);
}

class TheBridgeAtStart : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access("/usr/bin/dbus-launch", F_OK) == 0)
            GTEST_SKIP() << "a dbus-launch is installed: it would start a real bus";
        if (::access("/etc/machine-id", R_OK) != 0 &&
            ::access("/var/lib/dbus/machine-id", R_OK) != 0)
            GTEST_SKIP() << "no machine id: libdbus never launches";
        std::string name = (fs::temp_directory_path() / "katalox-bridge-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_folder = name;
        fs::create_directories(m_folder / "path");
        fs::create_directories(m_folder / "run");
        fs::permissions(m_folder / "run", fs::perms::owner_all); // as a runtime folder is
    }
    void TearDown() override {
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }

    fs::path marker() const { return m_folder / "launched"; }

    // A dbus-launch that notes it was started and fails, as a missing bus would.
    void placeLauncher(fs::perms permissions) const {
        const fs::path launcher = m_folder / "path" / "dbus-launch";
        std::ofstream(launcher) << "#!/bin/sh\n: > '" << marker().string() << "'\nexit 1\n";
        fs::permissions(launcher, permissions);
    }

    Seen start(Start how) {
        fs::remove(m_folder / "seen");
        std::fflush(nullptr); // the child's exit would write the test's output twice
        const pid_t child = ::fork();
        if (child == 0)
            startTheBridge(m_folder, how);
        EXPECT_GT(child, 0);
        if (child < 0)
            return {};
        int status = -1;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        Seen seen;
        std::ifstream(m_folder / "seen") >> seen.skipped >> seen.forks >>
            seen.environmentUnchanged >> seen.connected;
        return seen;
    }

    fs::path m_folder;
};

TEST_F(TheBridgeAtStart, ForksNoLaunchWhenNoLauncherCanStart) {
    struct Case {
        const char* name;
        bool launcherPlaced;
        BusAddress address;
    };
    for (const Case& c : {Case{"no dbus-launch", false, BusAddress::Unset},
                          Case{"a dbus-launch that may not be executed", true, BusAddress::Unset},
                          Case{"bus address empty", false, BusAddress::Empty}}) {
        SCOPED_TRACE(c.name);
        fs::remove(m_folder / "path" / "dbus-launch");
        fs::remove(marker());
        if (c.launcherPlaced)
            placeLauncher(fs::perms::owner_read | fs::perms::owner_write);
        const Seen seen = start({true, c.address});
        EXPECT_TRUE(seen.skipped);
        EXPECT_EQ(seen.forks, 0);
        EXPECT_TRUE(seen.environmentUnchanged);
        EXPECT_FALSE(seen.connected);
        EXPECT_FALSE(fs::exists(marker()));
    }
}

// Without the check, the same bare session forks for the launch: what the
// check spares.
TEST_F(TheBridgeAtStart, ForksForTheLaunchWithoutTheCheck) {
    const Seen seen = start({false, BusAddress::Unset});
    EXPECT_GE(seen.forks, 1);
    EXPECT_FALSE(seen.connected);
}

TEST_F(TheBridgeAtStart, StillLaunchesAnExecutableLauncherOnPath) {
    placeLauncher(fs::perms::owner_all);
    const Seen seen = start({true, BusAddress::Unset});
    EXPECT_FALSE(seen.skipped);
    EXPECT_GE(seen.forks, 1);
    EXPECT_TRUE(seen.environmentUnchanged);
    EXPECT_TRUE(fs::exists(marker()));
}

// A bus of the test's own at $XDG_RUNTIME_DIR/bus, as a desktop session has:
// the bridge connects to it as before.
TEST_F(TheBridgeAtStart, ConnectsToARunningBus) {
    const fs::path socket = m_folder / "run" / "bus";
    const std::string listen = "--address=unix:path=" + socket.string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t daemon = ::fork();
    ASSERT_GE(daemon, 0);
    if (daemon == 0) {
        ::dup2(out[1], 1);
        ::execlp("dbus-daemon", "dbus-daemon", "--session", listen.c_str(), "--nofork",
                 "--print-address=1", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // It prints its address once it listens (nothing when it cannot start).
    char first = 0;
    const bool listening = ::read(out[0], &first, 1) == 1;
    ::close(out[0]);
    if (!listening) {
        ::waitpid(daemon, nullptr, 0);
        GTEST_SKIP() << "no dbus-daemon on this machine";
    }
    const Seen seen = start({true, BusAddress::Unset});
    ::kill(daemon, SIGTERM);
    ::waitpid(daemon, nullptr, 0);
    EXPECT_FALSE(seen.skipped);
    EXPECT_TRUE(seen.connected);
    EXPECT_EQ(seen.forks, 0);
    EXPECT_TRUE(seen.environmentUnchanged);
}

} // namespace
} // namespace katalox
