// The window's start as a user sees it: from starting `katalox LIB.KXB` (a
// full generated library) to its window being mapped on an X server of its
// own (Xvfb), beside an empty main window of the same size, and the peak
// memory of each up to that moment.
//
//   window_start_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//
// (the repetitions of the two alternate at random; the ratios are taken from
// the medians).
//
// Needs Xvfb. The programs' paths come from the build; KATALOX_PROGRAM in the
// environment times another katalox instead. KATALOX_OTHER_PROGRAM times a
// second katalox (an older build) in the same run, its starts interleaved with
// the others': before and after measured under the same load.
#include "bench/RatioReporter.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A program run to its end, its output dropped; true when it succeeded.
bool runQuietly(std::vector<std::string> arguments) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// An X server of its own on the first free display, for as long as it lives.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(pipeFds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            const std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Xvfb writes the display's number once it accepts clients.
        char number[16] = {};
        std::size_t got = 0;
        ssize_t n = 0;
        while (got + 1 < sizeof number &&
               (n = ::read(pipeFds[0], number + got, sizeof number - 1 - got)) > 0)
            got += static_cast<std::size_t>(n);
        ::close(pipeFds[0]);
        if (got > 0 && number[0] >= '0' && number[0] <= '9')
            m_name = ":" + std::to_string(std::strtoul(number, nullptr, 10));
    }
    ~VirtualDisplay() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// What the benchmarks share: the display, a connection to it that watches
// the windows being mapped, and the generated library.
struct Setting {
    std::unique_ptr<VirtualDisplay> display;
    xcb_connection_t* connection = nullptr;
    fs::path folder;
    std::string library;
};
Setting setting;

// The peak resident memory of a running process so far, in kB (0 if unknown):
// read when its window is mapped, before it goes on (to open the library).
long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The processor time all threads of a running process took so far, the ended
// ones included, in seconds (0 if unknown).
double processorSeconds(pid_t pid) {
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0)
        return 0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Starts the program, waits until a window of it is mapped, ends it. The
// time from the start to the mapping, the program's peak resident memory in kB
// when it was mapped and the processor time its threads took up to then (less
// moved by other programs on a loaded machine than the time); nothing when it
// ended or took longer than ten seconds.
struct Start {
    double seconds = 0;
    long peakKb = 0;
    double cpuSeconds = 0;
};
std::optional<Start> startUntilMapped(std::vector<std::string> arguments) {
    xcb_connection_t* c = setting.connection;
    while (xcb_generic_event_t* stale = xcb_poll_for_event(c))
        std::free(stale);
    std::vector<char*> argv;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const Clock::time_point begin = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return std::nullopt;
    bool mapped = false;
    long peakKb = 0;
    double cpuSeconds = 0;
    Clock::time_point end;
    pollfd watch{xcb_get_file_descriptor(c), POLLIN, 0};
    while (!mapped && Clock::now() - begin < std::chrono::seconds(10)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !mapped) {
                end = Clock::now();
                cpuSeconds = processorSeconds(pid);
                mapped = true;
                peakKb = peakResidentKb(pid);
            }
            std::free(event);
        }
        if (!mapped && ::waitpid(pid, nullptr, WNOHANG) == pid)
            return std::nullopt;
        if (!mapped)
            ::poll(&watch, 1, 20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (!mapped || peakKb <= 0)
        return std::nullopt;
    return Start{std::chrono::duration<double>(end - begin).count(), peakKb, cpuSeconds};
}

void timeStart(benchmark::State& state, std::vector<std::string> arguments) {
    double peakKb = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        const std::optional<Start> start = startUntilMapped(arguments);
        if (!start) {
            state.SkipWithError("the program ended or showed no window within ten seconds");
            return;
        }
        state.SetIterationTime(start->seconds);
        peakKb += static_cast<double>(start->peakKb);
        cpuSeconds += start->cpuSeconds;
    }
    const auto starts = static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peakKb / 1024.0 / starts;
    state.counters["cpu_ms"] = cpuSeconds * 1000.0 / starts;
}

void BM_WindowMapped_Katalox(benchmark::State& state) {
    // KATALOX_PROGRAM in the environment names another build to time.
    const char* other = std::getenv("KATALOX_PROGRAM");
    timeStart(state, {other && *other ? other : KATALOX_PROGRAM, setting.library});
}
BENCHMARK(BM_WindowMapped_Katalox)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WindowMapped_OtherKatalox(benchmark::State& state, const std::string& program) {
    timeStart(state, {program, setting.library});
}

void BM_WindowMapped_EmptyMainWindow(benchmark::State& state) {
    timeStart(state, {EMPTY_MAIN_WINDOW_PROGRAM});
}
BENCHMARK(BM_WindowMapped_EmptyMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setting.display = std::make_unique<VirtualDisplay>();
    if (setting.display->name().empty()) {
        std::fprintf(stderr, "Xvfb did not start (apt-get install xvfb)\n");
        return 1;
    }
    ::setenv("DISPLAY", setting.display->name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    setting.connection = xcb_connect(setting.display->name().c_str(), nullptr);
    if (xcb_connection_has_error(setting.connection)) {
        std::fprintf(stderr, "cannot connect to %s\n", setting.display->name().c_str());
        return 1;
    }
    // Every top-level window mapped on the screen is reported to us.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(setting.connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(setting.connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(setting.connection);

    setting.folder =
        fs::temp_directory_path() / ("window_start_bench." + std::to_string(::getpid()));
    fs::create_directories(setting.folder);
    fs::permissions(setting.folder, fs::perms::owner_all, fs::perm_options::replace);
    // The programs' run-time folder (Qt warns without one).
    ::setenv("XDG_RUNTIME_DIR", setting.folder.c_str(), 1);
    setting.library = (setting.folder / "LIB.KXB").string();
    const bool made = runQuietly({KXTOOL_PROGRAM, "gen", "16379", setting.library, "--seed", "9"});
    const char* other = std::getenv("KATALOX_OTHER_PROGRAM");
    if (other && *other)
        benchmark::RegisterBenchmark("BM_WindowMapped_OtherKatalox", BM_WindowMapped_OtherKatalox,
                                     std::string(other))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    std::vector<katalox::bench::RatioGoal> goals;
    for (const char* katalox : {"BM_WindowMapped_Katalox", "BM_WindowMapped_OtherKatalox"}) {
        const std::string ours = std::string(katalox) + "/manual_time";
        goals.push_back({ours, "BM_WindowMapped_EmptyMainWindow/manual_time", 1.5});
        goals.push_back({ours, "BM_WindowMapped_EmptyMainWindow/manual_time", 1.4, "peak_MB"});
    }
    int status = 1;
    if (made)
        status = katalox::bench::runWithRatios(argc, argv, std::move(goals));
    else
        std::fprintf(stderr, "kxtool gen failed\n");
    xcb_disconnect(setting.connection);
    fs::remove_all(setting.folder);
    return status;
}
