// The toolbar data compiled into the program is what resources/toolbar_data.py
// writes: a bar changed in the script but not written again fails here.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initToolbarResources() {
    Q_INIT_RESOURCE(toolbars);
}

namespace {

class ToolbarDataFilesTest : public testing::TestWithParam<const char*> {};

TEST_P(ToolbarDataFilesTest, CompiledDataEqualsAFreshRunOfTheScript) {
    initToolbarResources();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess script;
    script.start(QStringLiteral(KATALOX_PYTHON),
                 {QStringLiteral(KATALOX_SOURCE_DIR "/resources/toolbar_data.py"), dir.path()});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    const QString name = QString::fromLatin1(GetParam());
    QFile fresh(dir.filePath(name + QStringLiteral(".tbd")));
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    QFile compiled(QStringLiteral(":/ToolBarData/") + name);
    ASSERT_TRUE(compiled.open(QIODevice::ReadOnly));
    const QByteArray expected = fresh.readAll();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(compiled.readAll(), expected);
}

INSTANTIATE_TEST_SUITE_P(Bars, ToolbarDataFilesTest, testing::Values("Toolbar_1", "Toolbar_2"),
                         [](const testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

} // namespace
