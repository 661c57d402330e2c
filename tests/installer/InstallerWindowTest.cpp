// The first screen: its animation, the two input dialogs behind OK, the way
// to COPYDLG and back, and pictures of the screens for a person to look at.

#include "installer/InstallerWindow.h"
#include "installer/CopyDialog.h"
#include "installer/CopyProgressBar.h"
#include "installer/Pictures.h"
#include "tests/installer/InstallerTestSupport.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StandardFaces.h"
#include "widgets/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::installer;
using namespace katalox::installer::testing;
using namespace katalox::testing;
using katalox::testing::distinctColours;

namespace {

// The dialog caption and the two prompts every scripted input expectation below must match.
const QString kCaption = QStringLiteral("Buchwartsprogramm");
const QString kSource = QStringLiteral("Quellverzeichnis");
const QString kTarget = QStringLiteral("Zielverzeichnis");

// Saves the widget's picture under KATALOX_SCREENSHOT_DIR with this name and returns it so the
// test can check its pixels as well.
QImage shoot(QWidget& widget, const QString& name) {
    return katalox::testing::saveScreenshot(widget, QStringLiteral(KATALOX_SCREENSHOT_DIR), name);
}

QColor colourAt(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

} // namespace

TEST(InstallerWindow, AnimationRunsNineteenFramesAndBlinksTheCredits) {
    FakeVersionService service;
    InstallerWindow window(service, "/quelle", "/ziel");
    EXPECT_TRUE(window.timerActive());
    EXPECT_FALSE(window.animationStarted());
    std::vector<int> frames;
    std::vector<QColor> colours;
    // 21 ticks are two more than the 19 frames, so the expected list runs 0, 3, ..., 54 and then
    // wraps to 0 and 3.
    for (int tick = 0; tick < 21; ++tick) {
        window.animateFirstScreen();
        frames.push_back(window.drawnFrameIndex());
        colours.push_back(window.drawnCreditColour());
    }
    std::vector<int> expected;
    for (int i = 0; i <= 54; i += 3)
        expected.push_back(i);
    expected.push_back(0);
    expected.push_back(3);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(colours[0], QColor(0, 119, 255));
    // After the first blue tick the credits alternate: odd ticks orange, even ticks black.
    for (std::size_t i = 1; i < colours.size(); ++i)
        EXPECT_EQ(colours[i], i % 2 == 1 ? QColor(255, 180, 80) : QColor(0, 0, 0)) << i;
}

TEST(InstallerWindow, FirstScreenPicturesAtTwoFramesOfTheAnimation) {
    FakeVersionService service;
    InstallerWindow window(service, "/quelle", "/ziel");
    window.show();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.windowTitle(), "");
    window.animateFirstScreen();
    const QImage first = shoot(window, QStringLiteral("first_screen_frame600"));
    ASSERT_EQ(first.size(), QSize(640, 480));
    // A corner pixel far from the painted content shows the background colour.
    EXPECT_EQ(colourAt(first, 5, 470), QColor(0, 0, 150)) << "dark blue background";
    EXPECT_GT(distinctColours(first), 12);
    for (int tick = 1; tick < 16; ++tick)
        window.animateFirstScreen();
    // Sixteen ticks in all: the 16th tick draws index 15 × 3 = 45.
    EXPECT_EQ(window.drawnFrameIndex(), 45);
    const QImage blast = shoot(window, QStringLiteral("first_screen_frame645"));
    // The frame area differs: a bomb, then its explosion.
    EXPECT_NE(first.copy(280, 290, 60, 60), blast.copy(280, 290, 60, 60));
    // The credit lines blink: blue at first, orange at the 16th tick.
    EXPECT_NE(first.copy(240, 150, 200, 40), blast.copy(240, 150, 200, 40));
    // Titles and logo stay.
    EXPECT_EQ(first.copy(0, 0, 640, 140), blast.copy(0, 0, 640, 140));
}

TEST(InstallerWindow, AnimationFramesAreAllDrawnAndDiffer) {
    QSet<QByteArray> seen;
    // Each frame's raw pixels go into a set, so 19 entries mean 19 frames with no two identical.
    for (int index = 0; index <= kLastFrameIndex; index += kFrameStep) {
        const QImage frame = animationFrame(index);
        EXPECT_EQ(frame.size(), QSize(32, 32));
        seen.insert(
            QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
    }
    EXPECT_EQ(seen.size(), 19);
}

TEST(InstallerWindow, CancelClosesTheWindowAndStopsTheAnimation) {
    FakeVersionService service;
    InstallerWindow window(service, "/quelle", "/ziel");
    window.show();
    // Button "2" is Abbrechen, as ButtonsAndPaintedTextsAreReadable shows.
    click(window, QStringLiteral("2"));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.timerActive());
}

TEST(InstallerWindow, CancelInEitherInputDialogReturnsAndEveryOkStartsFromTheDefaults) {
    FakeVersionService service;
    InstallerWindow window(service, "/opt/release", "/home/anna/KATALOX");
    window.show();
    {
        ScriptedTextInput inputs;
        // std::nullopt answers as if the source prompt were cancelled, so no target prompt
        // follows; 78 is the expected maximum length.
        inputs.expect(kCaption, kSource, "/opt/release", 78, std::nullopt);
        click(window, QStringLiteral("1"));
    }
    {
        ScriptedTextInput inputs;
        inputs.expect(kCaption, kSource, "/opt/release", 78, QStringLiteral("/media/stick"));
        // The source is accepted but the target prompt is cancelled, so no COPYDLG is expected in
        // this block.
        inputs.expect(kCaption, kTarget, "/home/anna/KATALOX", 78, std::nullopt);
        click(window, QStringLiteral("1"));
    }
    {
        // Closing COPYDLG goes back to the first screen.
        ScriptedTextInput inputs;
        inputs.expect(kCaption, kSource, "/opt/release", 78, QStringLiteral("/media/stick"));
        inputs.expect(kCaption, kTarget, "/home/anna/KATALOX", 78, QStringLiteral("/srv/katalox"));
        ScriptedDialogs modals;
        modals.expect(QStringLiteral("COPYDLG"), [](DialogDriver& driver) {
            QDialog& d = driver.dialog();
            auto& copy = dynamic_cast<CopyDialog&>(d);
            EXPECT_EQ(copy.sourcePath(), "/media/stick");
            EXPECT_EQ(copy.targetPath(), "/srv/katalox");
            // Rejecting COPYDLG must bring the test back to the first screen, still visible.
            d.reject();
        });
        click(window, QStringLiteral("1"));
    }
    EXPECT_TRUE(window.isVisible());
    ScriptedTextInput inputs;
    // The prompt offers "/opt/release" again, not the "/media/stick" typed before, so each OK
    // starts from the defaults.
    inputs.expect(kCaption, kSource, "/opt/release", 78, std::nullopt);
    click(window, QStringLiteral("1"));
}

TEST(InstallerWindow, LongDefaultPathIsNotCut) {
    FakeVersionService service;
    const QString longPath = QStringLiteral("/") + QString(90, QLatin1Char('q'));
    InstallerWindow window(service, longPath, "/ziel");
    ScriptedTextInput inputs;
    // The default has 1 + 90 = 91 characters, so the expected limit is 91 rather than 78 and the
    // default is offered in full.
    inputs.expect(kCaption, kSource, longPath, 91, std::nullopt);
    click(window, QStringLiteral("1"));
}

TEST(InstallerWindow, DefaultFoldersAreTheProgramsFolderAndKataloxAtHome) {
    EXPECT_EQ(defaultSourceFolder(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(defaultTargetFolder(), QDir::homePath() + "/KATALOX");
}

TEST(InstallerWindow, InstallFromTheFirstScreenToTheEndOfTheProgram) {
    TempFolder source, target;
    for (const char* name : {"katalox", "kxtool"})
        writeFile(source / name, sampleBytes(5000, 1), 0755);
    // The real file service, so files are actually copied into the temporary target.
    FileVersionService service;
    InstallerWindow window(service, source.qpath(), "/ziel");
    window.show();
    // The target is a subfolder that does not exist yet; the copy is expected to create it.
    const QString targetPath = target.qpath() + "/KATALOX";
    ScriptedTextInput inputs;
    inputs.expect(kCaption, kSource, source.qpath(), 78, source.qpath());
    inputs.expect(kCaption, kTarget, "/ziel", 78, targetPath);
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("Installation erfolgreich beendet! Richten Sie nun mit dem "
                                "Programm Windows-Setup das Buchwartsprogramm ein!"),
                 QStringLiteral("Herzlichen Glückwunsch"), MessageIcon::Exclamation,
                 MessageButtons::Ok, MessageAnswer::Ok);
    ScriptedDialogs modals;
    modals.expect(QStringLiteral("COPYDLG"), [](DialogDriver& driver) {
        QDialog& d = driver.dialog();
        EXPECT_TRUE(d.isVisible());
        // Button "199" starts the copy; the success box is answered OK from the script.
        click(d, QStringLiteral("199"));
    });
    click(window, QStringLiteral("1"));
    EXPECT_EQ(folderNames(target / "KATALOX"), (std::vector<std::string>{"katalox", "kxtool"}));
    // After the success box both the window and its animation timer are expected to have stopped.
    EXPECT_FALSE(window.isVisible()) << "the program ends";
    EXPECT_FALSE(window.timerActive());
}

TEST(InstallerWindow, InputDialogShowsPromptAndPathAndTakes78Characters) {
    FakeVersionService service;
    InstallerWindow window(service, "/opt/release", "/ziel");
    window.show();
    // The test expects that with an empty text input responder both prompts come up as INPUTDIALOG
    // modals, handled in order by the scripts below.
    setTextInputResponder({});
    ScriptedDialogs modals;
    modals.expect(QStringLiteral("INPUTDIALOG"), [](DialogDriver& driver) {
        QDialog& d = driver.dialog();
        EXPECT_EQ(d.windowTitle(), "Buchwartsprogramm");
        auto* prompt = d.findChild<QLabel*>("4091");
        auto* edit = d.findChild<QLineEdit*>("4090");
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(prompt->text(), "Quellverzeichnis");
        EXPECT_EQ(prompt->accessibleName(), "Quellverzeichnis");
        EXPECT_EQ(edit->accessibleName(), "Quellverzeichnis");
        EXPECT_EQ(edit->text(), "/opt/release");
        EXPECT_EQ(edit->maxLength(), 78);
        for (const auto& [number, name] :
             std::vector<std::pair<QString, QString>>{{"1", "OK"}, {"2", "Abbrechen"}}) {
            auto* button = d.findChild<QAbstractButton*>(number);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), name);
            EXPECT_EQ(button->accessibleName(), name);
        }
        katalox::testing::expectStandardFaces(d, {"1", "2"});
        // QLineEdit cuts text set beyond maxLength, so 100 characters become 78.
        edit->setText(QString(100, QLatin1Char('x')));
        EXPECT_EQ(edit->text().size(), 78);
        edit->setText("/media/stick");
        shoot(d, QStringLiteral("INPUTDIALOG"));
        click(d, QStringLiteral("1"));
    });
    modals.expect(QStringLiteral("INPUTDIALOG"), [](DialogDriver& driver) {
        QDialog& d = driver.dialog();
        auto* edit = d.findChild<QLineEdit*>("4090");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "/ziel");
        EXPECT_EQ(d.findChild<QLabel*>("4091")->text(), "Zielverzeichnis");
        // Cancelling the target prompt ends the sequence before COPYDLG.
        click(d, QStringLiteral("2"));
    });
    click(window, QStringLiteral("1"));
}

TEST(InstallerWindow, ButtonsAndPaintedTextsAreReadable) {
    FakeVersionService service;
    InstallerWindow window(service, "/quelle", "/ziel");
    // One tick so the painted first screen exists before its children are queried.
    window.animateFirstScreen();
    const std::vector<std::pair<QString, QString>> buttons = {{"1", "OK"}, {"2", "Abbrechen"}};
    for (const auto& [number, name] : buttons) {
        auto* button = window.findChild<PictureButton*>(number);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
    }
    EXPECT_EQ(window.okButton()->geometry(), QRect(230, 380, 64, 32));
    EXPECT_EQ(window.cancelButton()->geometry(), QRect(330, 380, 64, 32));
    EXPECT_EQ(window.findChild<QLabel*>("Titel")->accessibleName(), "BUCHWARTS-PROGRAMM V 2.2");
    EXPECT_EQ(window.findChild<QLabel*>("Begruessung")->accessibleName(),
              "Zum Installieren des Buchwarts-programmes drücken Sie bitte die Taste OK !");
}

TEST(InstallerWindow, PictureButtonsShowThreeDifferentFaces) {
    for (Face face : {Face::Ok, Face::Cancel, Face::Start, Face::Stop}) {
        const QSize size(64, 32);
        const QImage normal = buttonFace(face, FaceState::Normal, size);
        const QImage pressed = buttonFace(face, FaceState::Pressed, size);
        const QImage focused = buttonFace(face, FaceState::Focused, size);
        EXPECT_NE(normal, pressed) << faceLabel(face).toStdString();
        EXPECT_NE(normal, focused) << faceLabel(face).toStdString();
        EXPECT_GT(distinctColours(normal), 4) << faceLabel(face).toStdString();
    }
    FakeVersionService service;
    CopyDialog dialog(service, QString(), QString());
    dialog.show();
    PictureButton* start = dialog.startButton();
    start->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(start->faceState(), FaceState::Focused);
    // Holding the button down must show the pressed face even while it has focus; setDown(false)
    // below releases it again.
    start->setDown(true);
    EXPECT_EQ(start->faceState(), FaceState::Pressed);
    start->setDown(false);
}

TEST(InstallerWindow, CopyDialogPicturesIdleAndWhileCopying) {
    TempFolder source, target;
    for (const char* name : {"install", "katalox", "katalox.desktop", "katalox.png"})
        writeFile(source / name, "x");
    FakeVersionService service;
    InstallerWindow window(service, source.qpath(), target.qpath());
    window.show();
    window.animateFirstScreen();
    CopyDialog dialog(service, source.qpath(), target.qpath(), &window);
    dialog.show();
    const QImage idle = shoot(dialog, QStringLiteral("COPYDLG_idle"));
    EXPECT_EQ(idle.size(), QSize(284, 322));
    EXPECT_GT(distinctColours(idle), 8);
    QImage copying;
    // The fourth call runs before it answers, while three files are done, so the picture shows the
    // bar at three quarters.
    service.onInstall = [&](int number) {
        if (number == 4)
            copying = shoot(dialog, QStringLiteral("COPYDLG_copying"));
    };
    ScriptedMessageBoxes boxes;
    boxes.expectOk(QStringLiteral("Installation erfolgreich beendet! Richten Sie nun mit dem "
                                  "Programm Windows-Setup das Buchwartsprogramm ein!"),
                   QStringLiteral("Herzlichen Glückwunsch"), MessageIcon::Exclamation);
    click(dialog, QStringLiteral("199"));
    ASSERT_FALSE(copying.isNull());
    // Three of four files done: the bar is red up to three quarters.
    const QRect bar = dialog.progressBar()->geometry();
    const int y = bar.center().y();
    // Four pixels left of the three-quarter mark must be red and four pixels right of it white;
    // e.g. with a bar 200 wide starting at x 10, x 156 is red and x 164 is white.
    EXPECT_EQ(colourAt(copying, bar.left() + bar.width() * 3 / 4 - 4, y), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(copying, bar.left() + bar.width() * 3 / 4 + 4, y), QColor(255, 255, 255));
    // Inside and just outside the bar look the same before Start, so no bar is drawn yet.
    EXPECT_EQ(colourAt(idle, bar.left() + 10, y), colourAt(idle, bar.left() - 10, y))
        << "no bar before Start";
}

// The installer's pictures are drawn at the screen's resolution.
TEST(InstallerPictures, DrawnSharpForAFinerScreen) {
    using katalox::testing::darkRunFromTop;
    using katalox::testing::drawnSharpAtTwo;
    // Each picture drawn at scale 2 is compared with its scale-1 form.
    EXPECT_TRUE(drawnSharpAtTwo(logoPicture(), logoPicture(2)));
    // The first, middle and last animation frames.
    for (int index : {0, 27, 54})
        EXPECT_TRUE(drawnSharpAtTwo(animationFrame(index), animationFrame(index, 2))) << index;
    for (Face face : {Face::Ok, Face::Cancel, Face::Start, Face::Stop}) {
        for (FaceState state : {FaceState::Normal, FaceState::Pressed, FaceState::Focused}) {
            const QImage one = buttonFace(face, state, QSize(64, 32));
            const QImage two = buttonFace(face, state, QSize(64, 32), 2);
            EXPECT_TRUE(drawnSharpAtTwo(one, two)) << faceLabel(face).toStdString();
            // At scale 1 the expected darkRunFromTop is exactly 1; at scale 2 on a doubled height
            // it is 1 or 2, so the top edge does not grow beyond one doubled pixel.
            EXPECT_EQ(darkRunFromTop(one, 32), 1);
            EXPECT_LE(darkRunFromTop(two, 64), 2);
            EXPECT_GE(darkRunFromTop(two, 64), 1);
        }
    }
}
