// Runs in a program of its own with gtest's main, and each case in a fresh
// process: fontconfig loads its configuration once per process.
#include "platform/FontSetupAhead.h"
#include "platform/AppSetup.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace katalox {
namespace {

// With FC_DEBUG=1024 fontconfig prints "\tLoading config file from PATH" as it
// starts each configuration file and the same line ending in " done" when it
// has read it: how often the first file named was started.
int loadsOfTheMainFile(const std::string& log, std::string& mainFile) {
    int loads = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Loading config file from ") == std::string::npos || line.ends_with(" done"))
            continue;
        if (mainFile.empty())
            mainFile = line;
        loads += line == mainFile;
    }
    return loads;
}

// Starts as the program does (the configuration ahead while Qt starts, then
// the first text): true when the configuration was loaded once, ahead or at
// the first text as expected, and the text has the program's font; otherwise
// false after saying why. The application and the font thread are gone when
// it returns, as when the program ends (the leak check runs at the exit).
bool runAsTheProgram(bool loadedAhead) {
    qputenv("FC_DEBUG", "1024");
    qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::internal::CaptureStdout();
    FontSetupAhead fonts;
    int argc = 1;
    char name[] = "platform_font_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    applyCatalogueLook(app);
    fonts.wait();
    std::fflush(stdout);
    const std::string ahead = ::testing::internal::GetCapturedStdout();

    ::testing::internal::CaptureStdout();
    const QFontInfo used(catalogueFont());
    const QString family = used.family();
    fonts.wait(); // a second wait returns at once
    std::fflush(stdout);
    const std::string later = ::testing::internal::GetCapturedStdout();

    std::string mainFile;
    const int loadsAhead = loadsOfTheMainFile(ahead, mainFile);
    const int loadsLater = loadsOfTheMainFile(later, mainFile);
    bool ok = true;
    const auto check = [&ok](bool holds, const std::string& otherwise) {
        if (!holds)
            std::cerr << otherwise << '\n';
        ok = ok && holds;
    };
    check(loadsAhead + loadsLater == 1, "loaded " + std::to_string(loadsAhead + loadsLater) +
                                            " times:\n" + ahead + "----\n" + later);
    if (loadedAhead)
        check(loadsAhead == 1 && ahead.find(mainFile + " done") != std::string::npos,
              "not read to its end when wait() returned:\n" + ahead);
    else
        check(loadsAhead == 0, "loaded ahead on one processor:\n" + ahead);
    check(family == QStringLiteral("Liberation Sans"), "font " + family.toStdString());
    check(used.pixelSize() == 13, "pixel size " + std::to_string(used.pixelSize()));
    return ok;
}

// The same on the processors allowed, ending the process with 0 when all held.
[[noreturn]] void startAsTheProgram(bool oneProcessor, bool loadedAhead) {
    if (oneProcessor) {
        cpu_set_t processor;
        CPU_ZERO(&processor);
        const int current = sched_getcpu();
        if (current < 0)
            std::exit(2);
        CPU_SET(static_cast<std::size_t>(current), &processor);
        if (sched_setaffinity(0, sizeof processor, &processor) != 0)
            std::exit(2);
    }
    std::exit(runAsTheProgram(loadedAhead) ? 0 : 1);
}

TEST(FontSetupAhead, LoadsTheConfigurationOnceAheadWhenThereAreSeveralProcessors) {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    ASSERT_EQ(sched_getaffinity(0, sizeof processors, &processors), 0);
    // Each case re-runs this program, so that nothing loaded the configuration before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        bool oneProcessor;
        bool loadedAhead;
    };
    for (const Case& c : {Case{"the processors the test has", false, CPU_COUNT(&processors) > 1},
                          Case{"one processor", true, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(startAsTheProgram(c.oneProcessor, c.loadedAhead), ::testing::ExitedWithCode(0),
                    "");
    }
}

} // namespace
} // namespace katalox
