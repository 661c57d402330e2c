// Printing from the main window through its dispatcher, onto the PDF driver
// named by the default-printer profile.

#include "tests/mainwindow/TestLibrary.h"

#include "platform/DefaultPrinter.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

using namespace katalox;
using namespace katalox::testing;

TEST(PrintFromMainWindow, WholeLibraryAndNewLabelsOnTheDefaultPrinter) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("druck.pdf");
    const ScopedPrinterProfile profile("Datei,PDF," + pdf.toStdString());
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(7));
    ASSERT_TRUE(w.commands().isEnabled(command::Drucken));

    ScriptedDialogs dialogs;
    dialogs.expect("DRUCK_WAHL", [](DialogDriver& d) {
        d.setChecked("1043", true);
        d.ok();
    });
    w.commands().execute(command::Drucken);
    EXPECT_EQ(katalox::testing::pdfPageCount(pdf.toStdString()), 3); // seven works, three to a page
    EXPECT_TRUE(w.isEnabled());

    // Eleven new call numbers: two pages of labels, then the list is empty.
    for (int i = 1; i <= 11; ++i)
        w.newSignatures().insert("RO-" + std::to_string(i));
    QFile::remove(pdf);
    dialogs.expect("DRUCKERW_WAHL", [](DialogDriver& d) {
        d.setChecked("1044", true);
        d.ok();
    });
    w.commands().execute(command::Drucken);
    EXPECT_EQ(katalox::testing::pdfPageCount(pdf.toStdString()), 2);
    EXPECT_TRUE(w.newSignatures().empty());
}

TEST(PrintFromMainWindow, NoPrinterKeepsTheNewCallNumbers) {
    const ScopedPrinterProfile profile("");
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(2));
    w.newSignatures().insert("RO-2");
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("Drucker nicht bereit!"), QStringLiteral("FEHLER"),
                 MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok);
    ScriptedDialogs dialogs;
    dialogs.expect("DRUCKERW_WAHL", [](DialogDriver& d) {
        d.setChecked("1044", true);
        d.ok();
    });
    w.commands().execute(command::Drucken);
    EXPECT_EQ(w.newSignatures().count(), 1);
    EXPECT_TRUE(w.isEnabled());
    // Printer setup without a default printer does nothing (no dialog).
    w.commands().execute(command::DruckerInstallieren);
}

// Through the real event loop: the choice dialog runs modally, OK starts the
// library report, and a click on the progress window's cancel button gets
// through although the main window is disabled and the dialog is modal.
TEST(PrintFromMainWindow, CancelButtonWorksWhileTheChoiceDialogIsModal) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("abbruch.pdf");
    const ScopedPrinterProfile profile("Datei,PDF," + pdf.toStdString());
    MainWindow w;
    w.show();
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(900)); // 300 pages
    setModalRunner({});                                     // the real modal loop

    bool chose = false;
    bool cancelled = false;
    bool mainDisabledWhilePrinting = false;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!chose && modal && modal->objectName() == QLatin1String("DRUCK_WAHL")) {
            chose = true;
            QTest::mouseClick(modal->findChild<QRadioButton*>("1043"), Qt::LeftButton);
            // The click returns only when the printout is over: post it, so
            // that this timer is free to fire again meanwhile.
            QPushButton* ok = modal->findChild<QPushButton*>("1");
            QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!cancelled && top->objectName() == QLatin1String("ABORTDLG") && top->isVisible()) {
                cancelled = true;
                mainDisabledWhilePrinting = !w.isEnabled();
                // Through the window system, which drops clicks on windows
                // that a modal window blocks.
                QPushButton* cancel = top->findChild<QPushButton*>("2");
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                                  cancel->mapTo(top, cancel->rect().center()));
            }
    });
    user.start();
    w.commands().execute(command::Drucken);
    user.stop();
    installStrictSeams();

    EXPECT_TRUE(chose);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(mainDisabledWhilePrinting);
    EXPECT_FALSE(QFile::exists(pdf)); // the dropped document leaves no file
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
