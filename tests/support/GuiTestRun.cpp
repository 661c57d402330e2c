/*
 * Runs all GoogleTest tests inside one QApplication configured by setUp, calling
 * installStrictSeams once before the run and again, through a listener, as each test starts.
 */
#include "tests/support/GuiTestRun.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace katalox::testing {
namespace {

class StrictSeams : public ::testing::EmptyTestEventListener {
public:
    explicit StrictSeams(void (*install)()) : m_install(install) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override { m_install(); }
    void (*m_install)();
};

} // namespace

int runGuiTests(int argc, char** argv, const std::function<void(QApplication&)>& setUp,
                void (*installStrictSeams)()) {
    // Set before QApplication is built, since it picks its platform then; a platform already named
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUp(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictSeams(installStrictSeams));
    installStrictSeams();
    return RUN_ALL_TESTS();
}

} // namespace katalox::testing
