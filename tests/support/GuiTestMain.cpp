// main of the GUI test programs: an offscreen QApplication with the program's
// look and German Qt texts, and strict dialog seams around every test.

#include "platform/AppSetup.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

class StrictSeams : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        katalox::testing::installStrictSeams();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    katalox::installGermanQtTexts(app);
    katalox::applyCatalogueLook(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictSeams);
    katalox::testing::installStrictSeams();
    return RUN_ALL_TESTS();
}
