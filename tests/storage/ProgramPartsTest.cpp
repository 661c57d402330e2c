/*
 * Checks where programPartPathFrom looks for a part. Each case lays files with given modes in a
 * fresh bin folder and in its libexec/katalox sibling, then expects the path beside the program
 * unless the case says the installed one wins. When neither file qualifies, the path beside the
 * program is still what comes back.
 */
#include "storage/ProgramParts.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

using katalox::programPartPathFrom;
using katalox::testing::TempDir;

namespace {

// A part of the programs is taken from beside the program, else from
// bin/../libexec/katalox, and only where `access` allows the mode asked for.
TEST(ProgramParts, BesideTheProgramElseInTheLibexecFolder) {
    struct Case {
        const char* what;
        int besideMode; // -1: no file
        int installedMode;
        int asked;
        // True expects the libexec/katalox path, false the path in the bin folder.
        bool installedWins;
    };
    const Case cases[] = {
        {"beside only", 0755, -1, X_OK, false},
        {"installed only", -1, 0755, X_OK, true},
        {"both: beside first", 0755, 0755, X_OK, false},
        {"neither: the place beside", -1, -1, X_OK, false},
        {"beside not executable", 0644, 0755, X_OK, true},
        {"a module is read, not run", -1, 0644, R_OK, true},
        {"installed not readable", -1, 0, R_OK, false},
    };
    for (const Case& c : cases) {
        // root reads every file.
        if (c.installedMode == 0 && ::geteuid() == 0)
            continue;
        const TempDir dir("program-parts");
        const std::filesystem::path bin = dir.path() / "bin";
        const std::filesystem::path libexec = dir.path() / "libexec" / "katalox";
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(libexec);
        const auto place = [](const std::filesystem::path& path, int mode) {
            // A negative mode lays no file, so `access` finds nothing at that place.
            if (mode < 0)
                return;
            std::ofstream(path) << "part";
            ::chmod(path.c_str(), static_cast<mode_t>(mode));
        };
        place(bin / "kx-part", c.besideMode);
        place(libexec / "kx-part", c.installedMode);
        const std::filesystem::path expected =
            c.installedWins ? libexec / "kx-part" : bin / "kx-part";
        EXPECT_EQ(programPartPathFrom(bin, "kx-part", c.asked), expected.string()) << c.what;
    }
}

} // namespace
