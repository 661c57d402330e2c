/*
 * Tests the go-to dialog and the about box: the go-to field's caption and limits, how typed text
 * is formatted by the call-number picture, and what OK and Cancel leave in signatur(). It also
 * checks the about box's named controls and its painted pictures, which must be visible, differ by
 * direction and stay sharp at twice the resolution. Most tests drive a dialog through a
 * ScriptedDialogs script run by runModal. One runs the real event loop instead, with a zero-delay
 * timer that types and clicks.
 */
#include "dialogs/AboutBox.h"
#include "dialogs/GeheZuDialog.h"

#include "tests/support/ScriptedSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "tests/support/Screenshots.h"

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

TEST(GeheZuDialog, FormHasItsControlsAndCaption) {
    GeheZuDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), "GEHEZU");
    EXPECT_EQ(dialog.windowTitle(), "Gehe zu ...");
    auto* edit = dialog.findChild<QLineEdit*>("3031");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->accessibleName(), "Signatur:");
    EXPECT_EQ(edit->maxLength(), 9);
}

// The picture "&&-####": letters in capitals, the dash by itself, digits after.
TEST(GeheZuDialog, TheFieldFollowsTheCallNumberPicture) {
    struct Case {
        const char* typed;
        const char* shown;
    } const cases[] = {
        {"ab12", "AB-12"}, {"1", ""}, {"a1", "A"}, {"ab-1234", "AB-1234"}, {"ab123456", "AB-1234"},
    };
    // Traced from the cases: "ab12" shows as "AB-12", with letters uppercased and the dash
    // inserted. "1" shows nothing, because a digit is refused where a letter belongs. "ab123456"
    // keeps only four digits.
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        GeheZuDialog dialog(nullptr);
        dialogs.expect("GEHEZU", [&](DialogDriver& d) {
            d.type("3031", c.typed);
            EXPECT_EQ(d.control<QLineEdit>("3031")->text(), c.shown) << c.typed;
            d.ok();
        });
        runModal(dialog);
        EXPECT_EQ(dialog.signatur(), c.shown);
    }
}

// An incomplete text is handed back without a picture message; Cancel gives an
// empty text.
TEST(GeheZuDialog, OkHandsBackTheTextAndCancelAnEmptyOne) {
    // "ab" is accepted as "AB-" although it has no digits. After Cancel, signatur() is empty even
    // though "ab12" was typed.
    struct Case {
        const char* typed;
        bool ok;
        std::string expected;
        int result;
    } const cases[] = {
        {"ab1", true, "AB-1", QDialog::Accepted},
        {"ab", true, "AB-", QDialog::Accepted},
        {"", true, "", QDialog::Accepted},
        {"ab12", false, "", QDialog::Rejected},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        GeheZuDialog dialog(nullptr);
        dialogs.expect("GEHEZU", [&](DialogDriver& d) {
            d.type("3031", c.typed);
            d.focus(c.ok ? "1" : "2");
            // Lets the focus change be handled before the dialog is closed, and again after,
            // before runModal returns.
            QApplication::processEvents();
            c.ok ? d.ok() : d.cancel();
            QApplication::processEvents();
        });
        EXPECT_EQ(runModal(dialog), c.result);
        EXPECT_EQ(dialog.signatur(), c.expected) << c.typed;
    }
}

TEST(AboutBox, ShowsTitleCreditNoticeAndItsPictures) {
    const auto about = createAboutBox(nullptr);
    EXPECT_EQ(about->objectName(), "ABOUTBOX");
    EXPECT_EQ(about->windowTitle(), "Über Programm");
    EXPECT_EQ(about->findChild<QLabel*>("TITELTEXT")->text(), "BUCHWART V 2.2");
    EXPECT_EQ(about->findChild<QGroupBox*>("PROGRAMM_VON")->title(), "Programm von:");
    EXPECT_EQ(about->findChild<QGroupBox*>("ACHTUNG")->title(), "Achtung:");
    EXPECT_FALSE(about->findChild<QLabel*>("CREDIT")->text().isEmpty());
    EXPECT_FALSE(about->findChild<QLabel*>("NOTICE")->text().isEmpty());
    EXPECT_FALSE(about->findChild<QLabel*>("EMBLEM")->pixmap().isNull());
    for (const char* worm : {"BUCHWURM_1", "BUCHWURM_2"})
        EXPECT_FALSE(about->findChild<QAbstractButton*>(worm)->icon().isNull()) << worm;

    ScriptedDialogs dialogs;
    dialogs.expect("ABOUTBOX", [](DialogDriver& d) {
        // A picture button: after it is pressed the dialog stays open.
        d.press("BUCHWURM_1"); // a picture, no function
        EXPECT_TRUE(d.dialog().isVisible());
        d.ok();
    });
    EXPECT_EQ(runModal(*about), QDialog::Accepted);
}

// The pictures are painted, not loaded: they must hold visible drawing.
TEST(AboutBox, PicturesAreNotBlank) {
    // Over a fifth of each picture's pixels must be non-transparent; for a 72 by 72 picture that
    // is more than 1036.
    for (const QPixmap& pm : {paintEmblem(72), paintBookworm(56, false), paintBookworm(56, true)}) {
        const QImage image = pm.toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, image.width() * image.height() / 5);
    }
    // The two directions of the bookworm must paint different images.
    EXPECT_NE(paintBookworm(56, false).toImage(), paintBookworm(56, true).toImage());
}

// Through the real event loop: the user types an incomplete call number and
// clicks OK. The picture is not checked on closing (no "Validator" box; any
// box would fail the test).
TEST(GeheZuDialog, AnIncompleteCallNumberClosesWithoutAPictureMessage) {
    // Clears the scripted runner, so runModal runs the dialog's own event loop.
    setModalRunner(nullptr);
    GeheZuDialog dialog(nullptr);
    // A zero-delay single shot fires only once the loop is running; with the dialog as context, it
    // is dropped if the dialog is gone.
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto* edit = dialog.findChild<QLineEdit*>("3031");
        edit->setFocus();
        typeInto(edit, QStringLiteral("ab1"));
        QTest::mouseClick(dialog.findChild<QAbstractButton*>("1"), Qt::LeftButton);
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    // Handles events still pending from closing before signatur() is read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.signatur(), "AB-1");
}

// The about box's pictures are drawn at the screen's resolution.
TEST(AboutBox, PicturesAreDrawnSharpForAFinerScreen) {
    // Each picture is painted at scale 1 and at scale 2 and compared by drawnSharpAtTwo; the
    // bookworm is checked in both directions.
    EXPECT_TRUE(
        katalox::testing::drawnSharpAtTwo(paintEmblem(72).toImage(), paintEmblem(72, 2).toImage()));
    for (bool left : {false, true})
        EXPECT_TRUE(katalox::testing::drawnSharpAtTwo(paintBookworm(56, left).toImage(),
                                                      paintBookworm(56, left, 2).toImage()))
            << left;
}
