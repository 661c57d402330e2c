// Runs in a program of its own with gtest's main: the font configuration must
// not have been loaded by anything before the test.
#include "platform/FontSetupAhead.h"
#include "platform/AppSetup.h"

#include <QApplication>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstdio>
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

TEST(FontSetupAhead, LoadsTheConfigurationOnceBeforeTheFirstText) {
    qputenv("FC_DEBUG", "1024");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // As the program starts: the configuration loads while Qt starts.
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
    EXPECT_EQ(loadsOfTheMainFile(ahead, mainFile), 1) << ahead;
    EXPECT_NE(ahead.find(mainFile + " done"), std::string::npos)
        << "not read to its end when wait() returned:\n"
        << ahead;
    EXPECT_EQ(loadsOfTheMainFile(later, mainFile), 0) << "loaded again for the first text:\n"
                                                      << later;
    EXPECT_EQ(family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(used.pixelSize(), 13);
}

} // namespace
} // namespace katalox
