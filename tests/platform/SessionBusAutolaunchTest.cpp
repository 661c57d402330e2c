/*
 * Checks when SessionBusAutolaunch::cannotSucceed() reports that no session bus can be reached or
 * started. Each case builds its own temporary folder with PATH folders, a bin folder, a runtime
 * folder and chosen dbus-launch files, and may put a socket or plain file at run/bus. The case's
 * variables have "@" replaced by that folder and are served through an environment lookup. The bin
 * folder goes to the constructor. Only the cannotSucceed() call runs inside the case's working
 * folder, which matters for the cases with empty or relative PATH entries.
 */
#include "platform/SessionBusAutolaunch.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace katalox {
namespace {

namespace fs = std::filesystem;

// The kinds of entry placed under the name dbus-launch: an executable script, a script without
// execute permission, a folder, or a symlink to an executable script.
enum class Launcher { Executable, NotExecutable, Folder, LinkToExecutable };

// One dbus-launch entry of a case: which subfolder it goes into and what kind it is.
struct Placed {
    const char* folder; // inside the case's folder
    Launcher launcher;
};

// What sits at run/bus: nothing, a bound Unix socket, or a regular file; the cases expect the
// socket and the file alike to count as a bus.
enum class AtRuntimeBus { Nothing, Socket, PlainFile };

// One row of the table: environment, placed launchers, runtime bus, working folder and the
// expected cannotSucceed() result.
struct Case {
    const char* name;
    // "@" in a value stands for the case's folder.
    std::map<std::string, std::string> variables;
    // Placed in order, each through place(); an empty list leaves every dbus-launch absent.
    std::vector<Placed> launchers;
    AtRuntimeBus runtimeBus;
    // An empty string makes the case's folder itself the working folder, so the relative PATH
    // entry "w" names its subfolder w.
    const char* workingFolder; // inside the case's folder; nullptr: unchanged
    bool cannotSucceed;
};

// A folder of its own for each case, removed afterwards.
class CaseFolder {
public:
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs the string's own writable buffer;
    // failure throws rather than running a case in a shared folder.
    CaseFolder() {
        std::string name = (fs::temp_directory_path() / "katalox-bus-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        m_path = name;
    }
    // remove_all takes the whole tree, including sockets, links and scripts placed by the case.
    ~CaseFolder() { fs::remove_all(m_path); }
    // A copy would remove the same folder twice.
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Back to the former working folder at the end of the case.
class WorkingFolder {
public:
    // The former folder is read in the initializer, before the change, so the destructor can
    // return to it.
    explicit WorkingFolder(const fs::path& folder) : m_former(fs::current_path()) {
        fs::current_path(folder);
    }
    // Runs when the scope ends, so later cases and tests start in the former folder.
    ~WorkingFolder() { fs::current_path(m_former); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path m_former;
};

// Writes a shell script that only exits with status 1, then sets its mode. fs::permissions
// replaces the whole mode by default, so the not-executable variant keeps only owner read and
// write.
void writeScript(const fs::path& file, fs::perms permissions) {
    std::ofstream(file) << "#!/bin/sh\nexit 1\n";
    fs::permissions(file, permissions);
}

void place(const fs::path& folder, Launcher launcher) {
    fs::create_directories(folder);
    // Every kind uses the same name, so the cases differ only in what the name refers to.
    const fs::path file = folder / "dbus-launch";
    switch (launcher) {
    case Launcher::Executable:
        writeScript(file, fs::perms::owner_all);
        break;
    case Launcher::NotExecutable:
        writeScript(file, fs::perms::owner_read | fs::perms::owner_write);
        break;
    case Launcher::Folder:
        // A folder with the launcher's name, which the case "a folder of that name on PATH"
        // expects not to count.
        fs::create_directory(file);
        break;
    case Launcher::LinkToExecutable:
        fs::create_directories(folder / "real");
        writeScript(folder / "real" / "launcher", fs::perms::owner_all);
        // The link target is relative, so it resolves against the link's own folder to
        // folder/real/launcher. Only the link itself sits in the PATH folder.
        fs::create_symlink("real/launcher", file);
        break;
    }
}

// A socket really bound there, as a running bus has.
void bindSocket(const fs::path& file) {
    // ASSERT_* in this void helper returns from the helper only, so the caller goes on with
    // whatever was made.
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating null, hence strictly less than its size; long
    // temporary paths would fail here instead of being cut off.
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    // bind creates the socket file, and closing the descriptor leaves that file in place. A file
    // of socket type is all the case needs.
    ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(s);
    ASSERT_TRUE(fs::is_socket(file));
}

// The returned lookup owns its copy of the map and answers nullopt for names not in it. An unset
// variable and one set to "" therefore stay apart, which the "empty" cases rely on.
SessionBusAutolaunch::Environment environmentOf(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

// Replaces every '@', searching again from the start after each replacement. With folder /tmp/x,
// "@/a:@/b" becomes "/tmp/x/a:/tmp/x/b".
std::string withFolder(std::string value, const fs::path& folder) {
    for (std::size_t at; (at = value.find('@')) != std::string::npos;)
        value.replace(at, 1, folder.string());
    return value;
}

TEST(SessionBusAutolaunch, CannotSucceedOnlyWithoutBusAndWithoutAnyLauncherThatCouldStart) {
    const std::string paths = "@/a:@/b";
    // Baseline environment: two PATH folders, a runtime folder, and no bus address variables.
    const std::map<std::string, std::string> bare = {{"PATH", paths}, {"XDG_RUNTIME_DIR", "@/run"}};
    // map::insert keeps keys that are already there, so a PATH given in more wins over the one in
    // bare.
    const auto with = [&bare](std::map<std::string, std::string> more) {
        more.insert(bare.begin(), bare.end());
        return more;
    };
    // Only cases with a non-empty bus address, something at run/bus, or an executable launcher in
    // bin, on PATH, or in the working folder through an empty or relative PATH entry expect false.
    const std::vector<Case> cases = {
        {"nothing anywhere", bare, {}, AtRuntimeBus::Nothing, nullptr, true},
        {"no runtime folder", {{"PATH", paths}}, {}, AtRuntimeBus::Nothing, nullptr, true},
        {"bus address given",
         with({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"}}),
         {},
         AtRuntimeBus::Nothing,
         nullptr,
         false},
        {"bus address empty",
         with({{"DBUS_SESSION_BUS_ADDRESS", ""}}),
         {},
         AtRuntimeBus::Nothing,
         nullptr,
         true},
        {"accessibility bus given",
         with({{"AT_SPI_BUS_ADDRESS", "unix:path=/tmp/at-spi"}}),
         {},
         AtRuntimeBus::Nothing,
         nullptr,
         false},
        {"accessibility bus empty",
         with({{"AT_SPI_BUS_ADDRESS", ""}}),
         {},
         AtRuntimeBus::Nothing,
         nullptr,
         true},
        {"socket at the runtime bus", bare, {}, AtRuntimeBus::Socket, nullptr, false},
        {"plain file at the runtime bus", bare, {}, AtRuntimeBus::PlainFile, nullptr, false},
        {"executable in the bin folder",
         bare,
         {{"bin", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         nullptr,
         false},
        {"executable in the second PATH folder",
         bare,
         {{"b", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         nullptr,
         false},
        {"link to an executable on PATH",
         bare,
         {{"a", Launcher::LinkToExecutable}},
         AtRuntimeBus::Nothing,
         nullptr,
         false},
        {"not executable, in the bin folder and on PATH",
         bare,
         {{"bin", Launcher::NotExecutable}, {"a", Launcher::NotExecutable}},
         AtRuntimeBus::Nothing,
         nullptr,
         true},
        {"a folder of that name on PATH",
         bare,
         {{"a", Launcher::Folder}},
         AtRuntimeBus::Nothing,
         nullptr,
         true},
        {"executable outside PATH",
         bare,
         {{"elsewhere", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         nullptr,
         true},
        {"empty PATH entry, executable in the working folder",
         with({{"PATH", "@/a::@/b"}}),
         {{"w", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         "w",
         false},
        {"empty PATH entry, nothing in the working folder",
         with({{"PATH", "@/a::@/b"}}),
         {},
         AtRuntimeBus::Nothing,
         "w",
         true},
        {"PATH ending in an empty entry",
         with({{"PATH", "@/a:"}}),
         {{"w", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         "w",
         false},
        {"PATH empty, executable in the working folder",
         with({{"PATH", ""}}),
         {{"w", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         "w",
         false},
        {"relative PATH entry",
         with({{"PATH", "w"}}),
         {{"w", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         "",
         false},
        {"no empty PATH entry, executable in the working folder",
         bare,
         {{"w", Launcher::Executable}},
         AtRuntimeBus::Nothing,
         "w",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaseFolder folder;
        // Every subfolder exists in every case, so PATH and XDG_RUNTIME_DIR always name real
        // folders. Only the placed entries and run/bus differ.
        for (const char* sub : {"a", "b", "bin", "run", "w"})
            fs::create_directories(folder.path() / sub);
        for (const Placed& p : c.launchers)
            place(folder.path() / p.folder, p.launcher);
        if (c.runtimeBus == AtRuntimeBus::Socket)
            bindSocket(folder.path() / "run" / "bus");
        else if (c.runtimeBus == AtRuntimeBus::PlainFile)
            std::ofstream(folder.path() / "run" / "bus") << "x";
        std::map<std::string, std::string> variables;
        for (const auto& [name, value] : c.variables)
            variables[name] = withFolder(value, folder.path());
        // Constructed before any change of working folder; the second argument is the case's bin
        // folder.
        const SessionBusAutolaunch launch(environmentOf(variables),
                                          (folder.path() / "bin").string());
        if (c.workingFolder != nullptr) {
            // Declared inside the block, so the former folder is restored before the CaseFolder
            // destructor removes the case's folder.
            const WorkingFolder working(folder.path() / c.workingFolder);
            EXPECT_EQ(launch.cannotSucceed(), c.cannotSucceed);
        } else {
            EXPECT_EQ(launch.cannotSucceed(), c.cannotSucceed);
        }
    }
}

// Without PATH, execvp searches /bin and /usr/bin, not the working folder.
TEST(SessionBusAutolaunch, WithoutPathOnlyTheSystemFoldersCount) {
    // Skips where a real dbus-launch is installed, since the expected true result could not hold
    // there.
    for (const char* system : {"/bin/dbus-launch", "/usr/bin/dbus-launch"})
        if (::access(system, X_OK) == 0)
            GTEST_SKIP() << system << " is installed on this machine";
    const CaseFolder folder;
    fs::create_directories(folder.path() / "bin");
    place(folder.path() / "w", Launcher::Executable);
    const WorkingFolder working(folder.path() / "w");
    // The environment is empty: no PATH and no bus variables. The only executable is in the
    // working folder, and it must not count.
    const SessionBusAutolaunch launch(environmentOf({}), (folder.path() / "bin").string());
    EXPECT_TRUE(launch.cannotSucceed());
}

} // namespace
} // namespace katalox
