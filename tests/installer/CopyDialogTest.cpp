// COPYDLG: collecting the source folder, making the target path, the copy
// loop with its progress, the problem reports and the stop question.

#include "installer/CopyDialog.h"
#include "installer/CopyProgressBar.h"
#include "tests/installer/InstallerTestSupport.h"
#include "widgets/PictureButton.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

using namespace katalox;
using namespace katalox::installer;
using namespace katalox::installer::testing;
using namespace katalox::testing;

namespace {

const QString kSuccess = QStringLiteral(
    "Installation erfolgreich beendet! Richten Sie nun mit dem Programm Windows-Setup das "
    "Buchwartsprogramm ein!");
const QString kAborted =
    QStringLiteral("Die Installation des Buchwartsprogrammes wurde abgebrochen!");
const QString kStopQuestion = QStringLiteral("Die Installation des Buchwartsprogrammes beenden?");

// The closing box of a finished installation: exclamation icon and OK.
void expectSuccess(ScriptedMessageBoxes& boxes) {
    boxes.expect(kSuccess, QStringLiteral("Herzlichen Glückwunsch"), MessageIcon::Exclamation,
                 MessageButtons::Ok, MessageAnswer::Ok);
}
// The closing box of an aborted installation: Stop icon and OK.
void expectAborted(ScriptedMessageBoxes& boxes) {
    boxes.expect(kAborted, QStringLiteral("FEHELR"), MessageIcon::Stop, MessageButtons::Ok,
                 MessageAnswer::Ok);
}
// The stop question has no caption and Yes/No buttons; each test picks the answer.
void expectStopQuestion(ScriptedMessageBoxes& boxes, MessageAnswer answer) {
    boxes.expect(kStopQuestion, QString(), MessageIcon::Question, MessageButtons::YesNo, answer);
}

// A source folder with these files.
void fill(const TempFolder& folder, const std::vector<std::string>& names) {
    // The size argument 100 + 37·i and the seed i differ for each index (100, 137, 174, …), so
    // each file gets a different pair.
    for (std::size_t i = 0; i < names.size(); ++i)
        writeFile(folder / names[i], sampleBytes(100 + 37 * i, static_cast<unsigned>(i)));
}

// Compared before and after to prove the dialog puts the process's current folder back.
std::string cwd() {
    return std::filesystem::current_path().string();
}

// Reads the bar's value as assistive tools see it. -1 when there is no accessible or value
// interface, so that case shows as a mismatch instead of a crash.
int barValue(CopyProgressBar* bar) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    if (accessible == nullptr || accessible->valueInterface() == nullptr)
        return -1;
    return accessible->valueInterface()->currentValue().toInt();
}

} // namespace

// The service subclass records the bar's fill width, its accessible value and the file-name label
// at the start of each installFile, then runs the real install. With five files, the fill before
// file k is width·(k−1)/5, rounded. For a width of 200 that is 0, 40, 80, 120 and 160, ending at
// 200 with the value 100. The label lags one file behind, starting empty, so it is updated after
// each file. The target files must equal the sources byte for byte.
TEST(CopyDialog, FiveFilesAreInstalledInFiveStepsWithTheBarGrowing) {
    TempFolder source, target;
    const std::vector<std::string> names = {"install", "katalox", "katalox.desktop", "katalox.png",
                                            "kxtool"};
    fill(source, names);
    const std::string targetPath = target / "opt/bibliothek/KATALOX";

    // The real service, watched: the bar and file name as each file starts.
    struct Watched : FileVersionService {
        CopyDialog* dialog = nullptr;
        std::vector<int> fills, values;
        std::vector<QString> shownNames;
        InstallFlags installFile(const std::string& name, const std::string& from,
                                 const std::string& to, const std::string& current) override {
            fills.push_back(dialog->progressBar()->fillWidth());
            values.push_back(barValue(dialog->progressBar()));
            shownNames.push_back(dialog->fileNameLabel()->text());
            return FileVersionService::installFile(name, from, to, current);
        }
    } service;
    CopyDialog dialog(service, source.qpath(), QString::fromStdString(targetPath));
    // The dialog pointer can only be set after construction, because the service is passed to the
    // constructor.
    service.dialog = &dialog;
    const int width = dialog.progressBar()->width();
    ASSERT_GT(width, 0);

    ScriptedMessageBoxes boxes;
    expectSuccess(boxes);
    click(dialog, QStringLiteral("199"));

    EXPECT_EQ(dialog.fileList(), names);
    EXPECT_EQ(service.fills, (std::vector<int>{0, static_cast<int>(std::lround(width * 0.2)),
                                               static_cast<int>(std::lround(width * 0.4)),
                                               static_cast<int>(std::lround(width * 0.6)),
                                               static_cast<int>(std::lround(width * 0.8))}));
    EXPECT_EQ(service.values, (std::vector<int>{0, 20, 40, 60, 80}));
    EXPECT_EQ(service.shownNames,
              (std::vector<QString>{"", "install", "katalox", "katalox.desktop", "katalox.png"}));
    EXPECT_EQ(dialog.progressBar()->fillWidth(), width);
    EXPECT_EQ(barValue(dialog.progressBar()), 100);
    EXPECT_EQ(dialog.fileNameLabel()->text(), "kxtool");
    EXPECT_EQ(dialog.fileNameLabel()->accessibleName(), "kxtool");
    EXPECT_EQ(folderNames(targetPath), names);
    for (const std::string& name : names)
        EXPECT_EQ(readFile(targetPath + "/" + name), readFile(source / name)) << name;
    EXPECT_TRUE(dialog.programEnds());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The names all have the same length, so their sorted order follows the numbers. The first 512,
// datei1000 to datei1511, are installed and the rest are left out. Each install gets the source
// and target folders as given.
TEST(CopyDialog, SixHundredEntriesInstallOnlyTheFirst512) {
    TempFolder source, target;
    for (int i = 0; i < 600; ++i)
        writeFile(source / ("datei" + std::to_string(1000 + i)), "x");
    FakeVersionService service;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    ScriptedMessageBoxes boxes;
    expectSuccess(boxes);
    click(dialog, QStringLiteral("199"));
    ASSERT_EQ(service.installs.size(), 512u);
    EXPECT_EQ(service.installs.front().fileName, "datei1000");
    EXPECT_EQ(service.installs.back().fileName, "datei1511");
    EXPECT_EQ(service.installs.back().sourceDir, source.path());
    EXPECT_EQ(service.installs.back().destDir, target.path());
}

// The subfolder "unter" is listed like a file, without "." and "..", and the names come back
// sorted although b was written before a.
TEST(CopyDialog, SourceEntriesAreListedWithoutDotAndDotDotFoldersIncluded) {
    TempFolder source;
    fill(source, {"b", "a"});
    ASSERT_EQ(::mkdir((source / "unter").c_str(), 0755), 0);
    FakeVersionService service;
    // A final slash on the source path changes nothing.
    CopyDialog dialog(service, source.qpath() + "/", QStringLiteral("/tmp"));
    dialog.collectSourceFiles();
    EXPECT_EQ(dialog.fileList(), (std::vector<std::string>{"a", "b", "unter"}));

    // A source folder that is missing lists nothing: nothing is copied.
    dialog.setSourcePath(source.qpath() + "/fehlt");
    dialog.collectSourceFiles();
    EXPECT_TRUE(dialog.fileList().empty());
}

// A missing source gives an empty list. The run still reports success and ends the program.
TEST(CopyDialog, MissingSourceFolderCopiesNothingAndReportsSuccess) {
    TempFolder target;
    FakeVersionService service;
    CopyDialog dialog(service, target.qpath() + "/fehlt", target.qpath() + "/KATALOX");
    ScriptedMessageBoxes boxes;
    expectSuccess(boxes);
    click(dialog, QStringLiteral("199"));
    EXPECT_TRUE(service.installs.empty());
    EXPECT_TRUE(dialog.programEnds());
}

// A target that does not start with "/" is refused with a box captioned with the path itself.
// Nothing is installed, the dialog stays, it is neither busy nor outlining the bar, and the
// current folder is unchanged. The final run proves Start works again after four refusals.
TEST(CopyDialog, TargetWithoutLeadingSlashIsRefusedAndStartWorksAgain) {
    TempFolder source, target;
    fill(source, {"katalox"});
    FakeVersionService service;
    CopyDialog dialog(service, source.qpath(), QString());
    for (const QString& path : {QStringLiteral("KATALOX"), QStringLiteral("./KATALOX"),
                                QStringLiteral("~/KATALOX"), QStringLiteral("")}) {
        SCOPED_TRACE(path.toStdString());
        dialog.setTargetPath(path);
        const std::string before = cwd();
        ScriptedMessageBoxes boxes;
        boxes.expectOk(QStringLiteral("Bitte Laufwerk mit angeben!"), path, MessageIcon::None);
        click(dialog, QStringLiteral("199"));
        EXPECT_TRUE(service.installs.empty());
        EXPECT_FALSE(dialog.programEnds());
        EXPECT_FALSE(dialog.busy());
        EXPECT_FALSE(dialog.progressBar()->outlined());
        EXPECT_EQ(cwd(), before);
    }
    dialog.setTargetPath(target.qpath() + "/KATALOX");
    ScriptedMessageBoxes boxes;
    expectSuccess(boxes);
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(service.installs.size(), 1u);
}

// The current folder is moved to a scratch folder so the test can check that the dialog restores
// it. The paths place a file in the middle, at the end, and at the end behind a trailing slash.
// The last case creates its file just before it runs. Each refusal is captioned with the path and
// installs nothing.
TEST(CopyDialog, UncreatableFolderIsReportedAndTheCurrentFolderRestored) {
    TempFolder source, target, work;
    fill(source, {"katalox"});
    writeFile(target / "datei", "a file, not a folder");
    FakeVersionService service;
    CopyDialog dialog(service, source.qpath(), QString());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    // A file in the middle of the path, or in place of the last folder.
    for (const std::string& path : {target / "datei/KATALOX", target / "datei/a/b",
                                    target / "datei", target / "neu/datei2/"}) {
        SCOPED_TRACE(path);
        if (path.find("datei2") != std::string::npos) {
            ASSERT_EQ(::mkdir((target / "neu").c_str(), 0755), 0);
            writeFile(target / "neu/datei2", "x");
        }
        const QString qpath = QString::fromStdString(path);
        dialog.setTargetPath(qpath);
        ScriptedMessageBoxes boxes;
        boxes.expectOk(QStringLiteral("Pfad kann nicht angelegt werden!"), qpath,
                       MessageIcon::None);
        click(dialog, QStringLiteral("199"));
        EXPECT_EQ(cwd(), work.path());
        EXPECT_TRUE(service.installs.empty());
        EXPECT_FALSE(dialog.programEnds());
        EXPECT_FALSE(dialog.busy());
    }
    std::filesystem::current_path(before);
}

// createTargetPath returns true for each path, including A/B, which the first case already made,
// and "/", which always exists. Each path is then a folder and the current folder is back where it
// was.
TEST(CopyDialog, TargetPathMakesEveryMissingFolder) {
    TempFolder target, work;
    FakeVersionService service;
    CopyDialog dialog(service, QString(), QString());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    // Nested, with a final slash, with a doubled slash, already there, the root.
    for (const std::string& path : {target / "A/B/KATALOX", target / "C/", target / "D//E",
                                    target / "A/B", std::string("/")}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(dialog.createTargetPath(QString::fromStdString(path)));
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_EQ(cwd(), work.path());
    }
    std::filesystem::current_path(before);
}

// The fake numbers installs from 1, so flags[1] belongs to the first file. Both problems are
// reported, SRCOLD before OUTOFSPACE, then the abort box, and no second file is installed.
TEST(CopyDialog, SrcOldAndOutOfSpaceShowTwoBoxesInOrderThenTheAbortMessage) {
    TempFolder source, target;
    fill(source, {"a", "b", "c"});
    FakeVersionService service;
    service.flags[1] = flag::OutOfSpace | flag::SrcOld;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    ScriptedMessageBoxes boxes;
    boxes.expectOk(QStringLiteral("SRCOLD"), QStringLiteral("FEHLER"), MessageIcon::None);
    boxes.expectOk(QStringLiteral("OUTOFSPACE"), QStringLiteral("FEHLER"), MessageIcon::None);
    expectAborted(boxes);
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(service.installs.size(), 1u) << "the installation stops after this file";
    EXPECT_TRUE(dialog.programEnds());
}

// Each reported flag on its own, given to the first of two files, shows its text in a FEHLER box
// followed by the abort box, and stops before the second file.
TEST(CopyDialog, EveryFlagShowsItsOwnBoxAndStopsTheInstallation) {
    for (const FlagText& reported : kReportedFlags) {
        SCOPED_TRACE(std::string(reported.text));
        TempFolder source, target;
        fill(source, {"a", "b"});
        FakeVersionService service;
        service.flags[1] = reported.flag;
        CopyDialog dialog(service, source.qpath(), target.qpath());
        ScriptedMessageBoxes boxes;
        boxes.expectOk(
            QString::fromLatin1(reported.text.data(), static_cast<qsizetype>(reported.text.size())),
            QStringLiteral("FEHLER"), MessageIcon::None);
        expectAborted(boxes);
        click(dialog, QStringLiteral("199"));
        EXPECT_EQ(service.installs.size(), 1u);
    }
}

// reportInstallFlags is called directly with every reported flag plus CannotDeleteCurrent. There
// must be exactly one box per reported flag, in the order of kReportedFlags, and none for
// CannotDeleteCurrent. The stop flag must be set.
TEST(CopyDialog, AllFlagsAtOnceGiveOneBoxEachInAscendingOrder) {
    FakeVersionService service;
    CopyDialog dialog(service, QString(), QString());
    std::vector<QString> expected;
    InstallFlags all = flag::CannotDeleteCurrent;
    ScriptedMessageBoxes boxes;
    for (const FlagText& reported : kReportedFlags) {
        all |= reported.flag;
        const QString text =
            QString::fromLatin1(reported.text.data(), static_cast<qsizetype>(reported.text.size()));
        expected.push_back(text);
        boxes.expectOk(text, QStringLiteral("FEHLER"), MessageIcon::None);
    }
    dialog.reportInstallFlags(all);
    std::vector<QString> shown;
    for (const MessageRequest& box : boxes.shown())
        shown.push_back(box.text);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(dialog.stopFlag());
}

// CannotDeleteCurrent on the first install shows no box. When the lookup for "b" reports a buffer
// that is too small, b is skipped but still looked up, and c is installed afterwards.
TEST(CopyDialog, SilentFlagAndTooSmallBufferDoNotStopTheInstallation) {
    TempFolder source, target;
    fill(source, {"a", "b", "c"});
    FakeVersionService service;
    service.flags[1] = flag::CannotDeleteCurrent;
    service.findResults["b"] = kFindBufferTooSmall;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    ScriptedMessageBoxes boxes;
    expectSuccess(boxes);
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(service.found, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(service.installs.size(), 2u);
    EXPECT_EQ(service.installs[0].fileName, "a");
    EXPECT_EQ(service.installs[1].fileName, "c");
}

// Answering No leaves the dialog running and the stop flag clear. Answering Yes ends the program
// with Accepted, though nothing was copied.
TEST(CopyDialog, StopBeforeCopyingAnsweredNoKeepsTheDialogAndYesEndsTheProgram) {
    FakeVersionService service;
    CopyDialog dialog(service, QStringLiteral("/nirgends"), QStringLiteral("/tmp"));
    {
        ScriptedMessageBoxes boxes;
        expectStopQuestion(boxes, MessageAnswer::No);
        click(dialog, QStringLiteral("200"));
        EXPECT_FALSE(dialog.programEnds());
        EXPECT_FALSE(dialog.stopFlag());
    }
    ScriptedMessageBoxes boxes;
    expectStopQuestion(boxes, MessageAnswer::Yes);
    click(dialog, QStringLiteral("200"));
    EXPECT_TRUE(dialog.programEnds());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(service.installs.empty());
}

// The answer to the stop question, how many installs must have happened, and whether the abort box
// rather than the success box must close the run.
struct StopCase {
    MessageAnswer answer;
    std::size_t installed;
    bool aborted;
};

const char* answerName(const StopCase& c) {
    return c.answer == MessageAnswer::Yes ? "Yes" : "No";
}

// The answer, not the case's bytes, in test names and messages.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << answerName(c);
}

class StopWhileCopying : public ::testing::TestWithParam<StopCase> {};

// STOP is clicked from inside install number 2 while the dialog is busy. Yes ends after that file:
// 2 installs and the abort box. No lets all 5 run and shows the success box. Either way the
// program ends.
TEST_P(StopWhileCopying, EndsAfterTheCurrentFileOnlyOnYes) {
    const StopCase c = GetParam();
    TempFolder source, target;
    fill(source, {"a", "b", "c", "d", "e"});
    FakeVersionService service;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    ScriptedMessageBoxes boxes;
    expectStopQuestion(boxes, c.answer);
    if (c.aborted)
        expectAborted(boxes);
    else
        expectSuccess(boxes);
    // The user presses the stop button while the second file is copied.
    service.onInstall = [&](int number) {
        if (number == 2) {
            EXPECT_TRUE(dialog.busy());
            click(dialog, QStringLiteral("200"));
        }
    };
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(service.installs.size(), c.installed);
    EXPECT_TRUE(dialog.programEnds());
}

INSTANTIATE_TEST_SUITE_P(Answers, StopWhileCopying,
                         ::testing::Values(StopCase{MessageAnswer::No, 5, false},
                                           StopCase{MessageAnswer::Yes, 2, true}),
                         [](const ::testing::TestParamInfo<StopCase>& param) {
                             // The parameterised test names read "No" and "Yes".
                             return std::string(answerName(param.param));
                         });

// A real click on STOP waits in the event queue like any other input; the
// copy loop lets it through between two files of a real copy.
TEST(CopyDialog, QueuedClickOnStopDuringARealCopyEndsAfterTheSecondFile) {
    // The real service is used with a hook at each step. At the first Rename, the hook posts a
    // press and a release to STOP's centre; they are queued, not delivered directly. The question
    // is answered Yes, and the target must end with exactly a and b, with b complete.
    TempFolder source, target;
    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    fill(source, names);
    FileVersionService service;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    dialog.show();
    QApplication::processEvents();
    PictureButton* stop = dialog.stopButton();
    int renamed = 0;
    service.setFault([&](FileVersionService::Step step) {
        // Once the first file is in place, the user clicks STOP.
        if (step == FileVersionService::Step::Rename && ++renamed == 1) {
            const QPointF centre = QRectF(stop->rect()).center();
            const QPointF global = stop->mapToGlobal(centre);
            QCoreApplication::postEvent(stop, new QMouseEvent(QEvent::MouseButtonPress, centre,
                                                              global, Qt::LeftButton,
                                                              Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(stop, new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                              global, Qt::LeftButton, Qt::NoButton,
                                                              Qt::NoModifier));
        }
        return 0;
    });
    ScriptedMessageBoxes boxes;
    expectStopQuestion(boxes, MessageAnswer::Yes);
    expectAborted(boxes);
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_TRUE(dialog.programEnds());
    std::vector<std::string> installed;
    for (const auto& entry : std::filesystem::directory_iterator(target.path()))
        installed.push_back(entry.path().filename().string());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(readFile(target / "b"), readFile(source / "b"));
}

// Closing the dialog during the first install asks the stop question. A second Start click at that
// point must add no install, so one install is recorded.
TEST(CopyDialog, ClosingWhileCopyingAsksTheStopQuestion) {
    TempFolder source, target;
    fill(source, {"a", "b", "c"});
    FakeVersionService service;
    CopyDialog dialog(service, source.qpath(), target.qpath());
    ScriptedMessageBoxes boxes;
    expectStopQuestion(boxes, MessageAnswer::Yes);
    expectAborted(boxes);
    service.onInstall = [&](int number) {
        if (number == 1) {
            dialog.reject();
            // A second "Start" meanwhile starts no second copy.
            click(dialog, QStringLiteral("199"));
        }
    };
    click(dialog, QStringLiteral("199"));
    EXPECT_EQ(service.installs.size(), 1u);
}

// The problem box of a short flag text is as wide as its title bar needs for
// the caption "FEHLER", the window's icon and its three buttons.
TEST(CopyDialog, ProblemBoxIsWideEnoughForItsCaption) {
    // No responder is set, so a real QMessageBox appears. Every 10 ms the timer looks for the
    // visible modal box. It records the box's width and the room the title bar needs: the bold
    // width of "FEHLER" plus four title-bar heights, for the icon and the three buttons. Then it
    // clicks OK, which ends the blocking showMessage.
    setMessageResponder(nullptr);
    int width = 0;
    int needed = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("FEHLER")) +
                 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    showMessage(nullptr, QStringLiteral("SRCOLD"), QStringLiteral("FEHLER"), MessageIcon::None);
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

// Buttons 199 and 200 must show their names both as the accessible name and through the
// accessibility interface, with the Button role. Label 100 and bar 101 must be the widgets the
// accessors return. The bar reports the range 0–100 under the name Fortschritt. Controls 102, 103
// and 900 must exist.
TEST(CopyDialog, ControlsCarryTheirNumbersAndReadableNames) {
    FakeVersionService service;
    CopyDialog dialog(service, QString(), QString());
    EXPECT_EQ(dialog.objectName(), "COPYDLG");
    EXPECT_EQ(dialog.windowTitle(), "Kopieren");
    const std::vector<std::pair<QString, QString>> buttons = {{"199", "Start"}, {"200", "STOP"}};
    for (const auto& [number, name] : buttons) {
        auto* button = dialog.findChild<PictureButton*>(number);
        ASSERT_NE(button, nullptr) << number.toStdString();
        EXPECT_EQ(button->accessibleName(), name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
    }
    EXPECT_EQ(dialog.findChild<QLabel*>("100"), dialog.fileNameLabel());
    EXPECT_EQ(dialog.findChild<CopyProgressBar*>("101"), dialog.progressBar());
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dialog.progressBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->minimumValue().toInt(), 0);
    EXPECT_EQ(bar->valueInterface()->maximumValue().toInt(), 100);
    EXPECT_EQ(bar->text(QAccessible::Name), "Fortschritt");
    for (const char* number : {"102", "103", "900"})
        EXPECT_NE(dialog.findChild<QWidget*>(number), nullptr) << number;
}
