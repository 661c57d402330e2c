/*
 * Runs the built program as a child through popen, with the display variables removed from its
 * environment, and checks that --version prints one version line and exits 0, while a version line
 * that cannot be written gives exit status 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string out;
};

// Runs the program with no display at all: what it prints and its exit status.
Outcome runKatalox(const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " KATALOX_BINARY " " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    const int status = pclose(pipe);
    // A child ended by a signal has no exit code and counts as -1, which no expectation here
    // accepts.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace

TEST(ProgramArguments, VersionIsAnsweredWithoutADisplay) {
    const Outcome r = runKatalox("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "katalox " KATALOX_VERSION "\n");
}

TEST(ProgramArguments, VersionThatCannotBeWrittenFails) {
    EXPECT_EQ(runKatalox("--version > /dev/full 2> /dev/null").status, 1);
}
