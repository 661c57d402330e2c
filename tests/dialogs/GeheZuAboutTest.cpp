#include "AboutBox.h"
#include "GeheZuDialog.h"

#include "../ModalScript.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

using namespace katalox;
using namespace katalox::test;

TEST(GeheZuDialog, OkHandsBackTheTextAndCancelAnEmptyOne) {
    struct Case {
        const char* typed;
        const char* button;
        std::string expected;
        int result;
    } const cases[] = {
        {"AB-12", "1", "AB-12", QDialog::Accepted},
        {"AB-", "1", "AB-", QDialog::Accepted},
        {"", "1", "", QDialog::Accepted},
        {"AB-12", "2", "", QDialog::Rejected},
    };
    for (const Case& c : cases) {
        ModalScript script;
        GeheZuDialog dialog(nullptr);
        script.then([&](QDialog& d) {
            setEditText(d, "3031", c.typed);
            press(d, c.button);
        });
        EXPECT_EQ(runModal(dialog), c.result);
        EXPECT_EQ(dialog.signatur(), c.expected) << c.typed << " " << c.button;
    }
}

TEST(GeheZuDialog, FormHasItsControlsAndCaption) {
    GeheZuDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName(), "GEHEZU");
    EXPECT_EQ(dialog.windowTitle(), "Gehe zu ...");
    auto* edit = control<QLineEdit>(dialog, "3031");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->accessibleName(), "Signatur:");
    EXPECT_EQ(edit->maxLength(), 9);
}

TEST(AboutBox, ShowsTitleCreditNoticeAndItsPictures) {
    const auto about = createAboutBox(nullptr);
    EXPECT_EQ(about->objectName(), "ABOUTBOX");
    EXPECT_EQ(about->windowTitle(), "Über Programm");
    EXPECT_EQ(control<QLabel>(*about, "TITELTEXT")->text(), "BUCHWART V 2.2");
    EXPECT_EQ(control<QGroupBox>(*about, "PROGRAMM_VON")->title(), "Programm von:");
    EXPECT_EQ(control<QGroupBox>(*about, "ACHTUNG")->title(), "Achtung:");
    EXPECT_FALSE(control<QLabel>(*about, "CREDIT")->text().isEmpty());
    EXPECT_FALSE(control<QLabel>(*about, "NOTICE")->text().isEmpty());
    EXPECT_FALSE(control<QLabel>(*about, "EMBLEM")->pixmap().isNull());
    for (const char* worm : {"BUCHWURM_1", "BUCHWURM_2"})
        EXPECT_FALSE(control<QAbstractButton>(*about, worm)->icon().isNull()) << worm;

    ModalScript script;
    script.then([](QDialog& d) { press(d, "1"); });
    EXPECT_EQ(runModal(*about), QDialog::Accepted);
}

// The pictures are painted, not loaded: they must hold visible drawing.
TEST(AboutBox, PicturesAreNotBlank) {
    for (const QPixmap& pm : {paintEmblem(72), paintBookworm(56, false), paintBookworm(56, true)}) {
        const QImage image = pm.toImage();
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, image.width() * image.height() / 5);
    }
    EXPECT_NE(paintBookworm(56, false).toImage(), paintBookworm(56, true).toImage());
}
