// Pictures of the print choice dialogs, the progress window and the printer
// setup for a person to look at (written to the build folder).

#include "platform/PrinterObject.h"
#include "printing/PrintChoiceDialog.h"
#include "printing/ProgressWindow.h"

#include "tests/support/Screenshots.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/StandardFaces.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

namespace {

QImage shoot(QWidget& window, const QString& name) {
    return saveScreenshot(window, QStringLiteral(KATALOX_SCREENSHOT_DIR), name);
}

int colours(const QImage& image) {
    return distinctColours(image);
}

// What the print choice dialogs are shown with: an empty library, a blank
// work and one new call number.
struct ChoiceFixture {
    Library library;
    WorkRecord work;
    SortedTextCollection labels;
    ChoiceFixture() {
        library.catalogue.newCatalogue();
        library.shelves.newShelfList();
        work.clear();
        labels.insert("RO-13");
    }
};

} // namespace

TEST(PrintScreenshots, ChoiceDialogsAndProgressWindow) {
    ChoiceFixture f;
    const WorkRecord& work = f.work;
    const Library& library = f.library;
    const SortedTextCollection& labels = f.labels;

    PrintChoiceDialog choice(work, library, PrintContext{}, nullptr);
    choice.show();
    const QImage a = shoot(choice, "DRUCK_WAHL");
    EXPECT_EQ(a.size(), QSize(344, 208));
    EXPECT_GT(colours(a), 8);
    EXPECT_EQ(choice.findChildren<QRadioButton*>().size(), 3);

    ExtendedPrintChoiceDialog extended(work, library, labels, PrintContext{}, nullptr);
    extended.show();
    const QImage b = shoot(extended, "DRUCKERW_WAHL");
    EXPECT_GT(colours(b), 8);
    EXPECT_EQ(extended.findChildren<QRadioButton*>().size(), 4);

    ProgressWindow progress;
    progress.setTitle(QStringLiteral("Neu eingefügte Werk-Signaturen"));
    progress.setPercent(48);
    progress.show();
    const QImage c = shoot(progress, "ABORTDLG");
    EXPECT_EQ(c.size(), QSize(284, 198));
    EXPECT_GT(colours(c), 8);
}

TEST(PrintScreenshots, PrinterSetup) {
    QTemporaryDir dir;
    PrinterObject printer("Datei,PDF," + dir.filePath("x.pdf").toStdString());
    ScriptedDialogs dialogs;
    dialogs.expect("PRINTERSETUPB", [](DialogDriver& d) {
        EXPECT_GT(colours(shoot(d.dialog(), "PRINTERSETUPB")), 8);
        d.dialog().reject();
    });
    EXPECT_FALSE(runPrinterSetup(printer, nullptr));
}

TEST(PrintScreenshots, OkAndCancelShowTheFacesOfTheMessageBoxButtons) {
    ChoiceFixture f;
    PrintChoiceDialog choice(f.work, f.library, PrintContext{}, nullptr);
    ExtendedPrintChoiceDialog extended(f.work, f.library, f.labels, PrintContext{}, nullptr);
    ScriptedDialogs dialogs;
    for (QDialog* dialog : {static_cast<QDialog*>(&choice), static_cast<QDialog*>(&extended)}) {
        dialogs.expect(dialog->objectName(), [](DialogDriver& d) {
            expectStandardFaces(d.dialog(), {"1", "2"});
            d.cancel();
        });
        EXPECT_EQ(runModal(*dialog), QDialog::Rejected);
    }
    ProgressWindow progress;
    expectStandardFaces(progress, {"2"});
}
