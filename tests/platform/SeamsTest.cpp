/*
 * Tests the seams the program's dialogs go through: scripted file and modal dialogs, the wait
 * cursor, the application's German texts and look, and last the real file dialogs worked from a
 * timer. Scripted dialogs answer from expectations queued before the call; a dialog no script
 * expects, or one its script leaves open, is reported as a non-fatal failure.
 */
#include "platform/AppSetup.h"
#include "platform/FieldEdit.h"
#include "platform/FileDialogs.h"
#include "platform/WaitCursor.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/StandardFaces.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace katalox;
using namespace katalox::testing;

TEST(FileDialogSeam, DefaultExtensionAndFullPath) {
    struct Case {
        QString path;
        QString spec;
        QString result;
    };
    // The spec's extension is added to a name without one: "*.KXB" and "BUECHER.KXB" both give
    // ".KXB", a dot in the folder "/da.ten" does not count, a name with its own extension keeps
    // it, and "*.*" adds none.
    const Case cases[] = {
        {QStringLiteral("/daten/KATALOG"), QStringLiteral("*.KXB"),
         QStringLiteral("/daten/KATALOG.KXB")},
        {QStringLiteral("/daten/kunst.kxb"), QStringLiteral("*.KXB"),
         QStringLiteral("/daten/kunst.kxb")},
        {QStringLiteral("/daten/KATALOG"), QStringLiteral("BUECHER.KXB"),
         QStringLiteral("/daten/KATALOG.KXB")},
        {QStringLiteral("/da.ten/KATALOG"), QStringLiteral("/x/BUECHER.KXB"),
         QStringLiteral("/da.ten/KATALOG.KXB")},
        {QStringLiteral("/daten/KATALOG"), QStringLiteral("*.*"), QStringLiteral("/daten/KATALOG")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultExtension(c.path, c.spec), c.result) << c.path.toStdString();

    ScriptedFileDialogs dialogs;
    // The expectations are used in order: the open dialog answers as cancelled, the save-as dialog
    // with "/daten/KATALOG", to which the extension is added.
    dialogs.expectOpen(QStringLiteral("*.KXB"), std::nullopt)
        .expectSaveAs(QStringLiteral("BUECHER.KXB"), QStringLiteral("/daten/KATALOG"));
    EXPECT_EQ(openFileDialog(nullptr, QStringLiteral("*.KXB")), std::nullopt);
    EXPECT_EQ(saveAsDialog(nullptr, QStringLiteral("BUECHER.KXB")),
              QStringLiteral("/daten/KATALOG.KXB"));
    // With the script used up, a further save-as dialog fails the test without stopping it, naming
    // the caption.
    EXPECT_NONFATAL_FAILURE(saveAsDialog(nullptr, QStringLiteral("X.KXB")),
                            "unexpected save-as dialog caption \"Speichern unter\"");
}

TEST(ModalSeam, ScriptFillsControlsAndPressesOk) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("REGAL_EINRICHTEN"));
    auto* name = new FieldEdit(&dialog);
    name->setObjectName(QStringLiteral("4001"));
    name->setCharSet(CharSet::shelfNameSet());
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("1"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    cancel->setObjectName(QStringLiteral("2"));
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    ScriptedDialogs dialogs;
    // The script is chosen by the dialog's object name and types into the control named "4001".
    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver& d) {
        d.type(QStringLiteral("4001"), QStringLiteral("Kunst 1"));
        d.ok();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    // The shelf name set refuses the "1", so only "Kunst " gets in.
    EXPECT_EQ(name->text(), QStringLiteral("Kunst "));

    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);

    // A script that closes nothing leaves the dialog open: runModal reports that, and the dialog
    // is hidden afterwards.
    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver&) {});
    EXPECT_NONFATAL_FAILURE(runModal(dialog), "still open after its script");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WaitCursor, ShowsTheHourglassWhileItLives) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { WaitCursor inner; }
        // While the outer one lives, ending the inner one leaves the override cursor in place.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(AppSetup, QtTextsAreGermanAndTheLookIsLightGray) {
    // Qt's own button texts come back in German, so its translations are loaded.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), lightGray());
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
}

// The real dialogs, worked by a timer: German texts, caption, the mask, and
// the extension added to a name typed without one.
TEST(FileDialogSeam, RealDialogsAddTheExtension) {
    const QString folder = QDir::tempPath() + QStringLiteral("/katalox-filedialog-test");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // An empty responder lets the real dialogs open instead of a scripted answer.
    setFileDialogResponder({});
    struct Seen {
        QString title;
        QStringList filters;
        QString acceptText;
    } seen;
    auto work = [&seen](const QString& typed, const char* shot) {
        // The zero timer fires once the dialog's modal loop runs, when it is the active modal
        // widget; typed and shot are copied because the lambda runs after work has returned.
        QTimer::singleShot(0, [&seen, typed, shot] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            auto* box = dialog->findChild<QDialogButtonBox*>();
            // The accept text is that of the box's first button, with the mnemonic '&' removed.
            seen.acceptText = box != nullptr
                                  ? box->buttons().first()->text().remove(QLatin1Char('&'))
                                  : QString();
            dialog->grab().save(
                QStringLiteral(KATALOX_SCREENSHOT_DIR "/%1.png").arg(QString::fromLatin1(shot)));
            dialog->selectFile(typed);
            QMetaObject::invokeMethod(dialog, "accept");
        });
    };
    QDir().mkpath(QStringLiteral(KATALOX_SCREENSHOT_DIR));
    work(folder + QStringLiteral("/KATALOG"), "open-file-dialog");
    // "*.KXB" becomes the dialog's only filter, and the typed "KATALOG" comes back with ".KXB"
    // added.
    EXPECT_EQ(openFileDialog(nullptr, folder + QStringLiteral("/*.KXB")),
              folder + QStringLiteral("/KATALOG.KXB"));
    EXPECT_EQ(seen.title, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("*.KXB")});
    EXPECT_EQ(seen.acceptText, QStringLiteral("Öffnen"));

    work(folder + QStringLiteral("/kunst"), "save-as-dialog");
    // The save-as extension comes from "BUECHER.KXB", so the typed "kunst" gives "kunst.KXB".
    EXPECT_EQ(saveAsDialog(nullptr, folder + QStringLiteral("/BUECHER.KXB")),
              folder + QStringLiteral("/kunst.KXB"));
    EXPECT_EQ(seen.title, QStringLiteral("Speichern unter"));
    EXPECT_EQ(seen.acceptText, QStringLiteral("Speichern"));
    // The strict seams are installed again, so later tests in the process run with them.
    installStrictSeams();
    QDir(folder).removeRecursively();
}
