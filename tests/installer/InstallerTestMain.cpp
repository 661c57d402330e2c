// main of the installer tests: an offscreen QApplication and strict seams
// around every test, so no real box or dialog waits for a user.

#include "installer/InstallerLook.h"
#include "tests/installer/InstallerTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class StrictSeams : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        katalox::installer::testing::installStrictSeams();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    katalox::installer::applyInstallerLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictSeams);
    katalox::installer::testing::installStrictSeams();
    return RUN_ALL_TESTS();
}
