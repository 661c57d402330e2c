#include "platform/AppSetup.h"
#include "platform/FieldEdit.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/TextInputDialog.h"
#include "platform/WaitCursor.h"
#include "tests/support/ScriptedSeams.h"
#include "tests/support/StandardFaces.h"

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

TEST(MessageSeam, ScriptAnswersAndChecksEveryDetail) {
    ScriptedMessageBoxes boxes;
    boxes.expect(QStringLiteral("Speichern?"), QStringLiteral("Speichern"), MessageIcon::Question,
                 MessageButtons::YesNoCancel, MessageAnswer::No);
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("Speichern?"), QStringLiteral("Speichern"),
                          MessageIcon::Question, MessageButtons::YesNoCancel),
              MessageAnswer::No);
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(MessageSeam, ADifferentOrUnexpectedBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            boxes.expect(QStringLiteral("A"), QStringLiteral("ACHTUNG"), MessageIcon::Stop,
                         MessageButtons::Ok, MessageAnswer::Ok);
            showMessage(nullptr, QStringLiteral("A"), QStringLiteral("ACHTUNG"),
                        MessageIcon::Information, MessageButtons::Ok);
        },
        "icon stop");
    EXPECT_NONFATAL_FAILURE(
        showMessage(nullptr, QStringLiteral("B"), QStringLiteral("C"), MessageIcon::Stop),
        "unexpected message box \"B\"");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            boxes.expect(QStringLiteral("never"), QStringLiteral("C"), MessageIcon::Stop,
                         MessageButtons::Ok, MessageAnswer::Ok);
        },
        "expected but not shown");
}

// The real box: German buttons, and the answer of the button pressed.
TEST(MessageSeam, RealBoxHasGermanButtons) {
    setMessageResponder({});
    QStringList buttonTexts;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttonTexts << b->text();
        // The standard faces, the same as on the dialogs' OK and cancel buttons.
        expectFace(*box->button(QMessageBox::Yes), QStyle::SP_DialogYesButton);
        expectFace(*box->button(QMessageBox::No), QStyle::SP_DialogNoButton);
        expectFace(*box->button(QMessageBox::Cancel), QStyle::SP_DialogCancelButton);
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer =
        showMessage(nullptr, QStringLiteral("Trotzdem weiter?"), QStringLiteral("ACHTUNG"),
                    MessageIcon::Question, MessageButtons::YesNoCancel);
    installStrictSeams();
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, QStringLiteral("ACHTUNG"));
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, QStringList({QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                        QStringLiteral("Abbrechen")}));
}

TEST(FileDialogSeam, DefaultExtensionAndFullPath) {
    struct Case {
        QString path;
        QString spec;
        QString result;
    };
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
    dialogs.expectOpen(QStringLiteral("*.KXB"), std::nullopt)
        .expectSaveAs(QStringLiteral("BUECHER.KXB"), QStringLiteral("/daten/KATALOG"));
    EXPECT_EQ(openFileDialog(nullptr, QStringLiteral("*.KXB")), std::nullopt);
    EXPECT_EQ(saveAsDialog(nullptr, QStringLiteral("BUECHER.KXB")),
              QStringLiteral("/daten/KATALOG.KXB"));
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
    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver& d) {
        d.type(QStringLiteral("4001"), QStringLiteral("Kunst 1"));
        d.ok();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(name->text(), QStringLiteral("Kunst "));

    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver& d) { d.cancel(); });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);

    dialogs.expect(QStringLiteral("REGAL_EINRICHTEN"), [](DialogDriver&) {});
    EXPECT_NONFATAL_FAILURE(runModal(dialog), "still open after its script");
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TextInputSeam, ScriptedAndRealDialog) {
    {
        ScriptedTextInput input;
        input.expect(QStringLiteral("Buchwartsprogramm"), QStringLiteral("Quellverzeichnis"),
                     QStringLiteral("/media"), 78, QStringLiteral("/mnt"));
        EXPECT_EQ(inputText(nullptr, QStringLiteral("Buchwartsprogramm"),
                            QStringLiteral("Quellverzeichnis"), QStringLiteral("/media"), 78),
                  QStringLiteral("/mnt"));
    }
    // The real dialog runs through runModal, so the modal script can work it.
    setTextInputResponder({});
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("INPUTDIALOG"), [](DialogDriver& d) {
        EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Buchwartsprogramm"));
        EXPECT_EQ(d.control<QLineEdit>(QStringLiteral("EDIT"))->maxLength(), 5);
        d.type(QStringLiteral("EDIT"), QStringLiteral("defgh"));
        d.ok();
    });
    EXPECT_EQ(inputText(nullptr, QStringLiteral("Buchwartsprogramm"), QStringLiteral("Ziel"),
                        QStringLiteral("abc"), 5),
              QStringLiteral("abcde"));
}

TEST(WaitCursor, ShowsTheHourglassWhileItLives) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { WaitCursor inner; }
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(AppSetup, QtTextsAreGermanAndTheLookIsLightGray) {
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
    setFileDialogResponder({});
    struct Seen {
        QString title;
        QStringList filters;
        QString acceptText;
    } seen;
    auto work = [&seen](const QString& typed, const char* shot) {
        QTimer::singleShot(0, [&seen, typed, shot] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            auto* box = dialog->findChild<QDialogButtonBox*>();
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
    EXPECT_EQ(openFileDialog(nullptr, folder + QStringLiteral("/*.KXB")),
              folder + QStringLiteral("/KATALOG.KXB"));
    EXPECT_EQ(seen.title, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("*.KXB")});
    EXPECT_EQ(seen.acceptText, QStringLiteral("Öffnen"));

    work(folder + QStringLiteral("/kunst"), "save-as-dialog");
    EXPECT_EQ(saveAsDialog(nullptr, folder + QStringLiteral("/BUECHER.KXB")),
              folder + QStringLiteral("/kunst.KXB"));
    EXPECT_EQ(seen.title, QStringLiteral("Speichern unter"));
    EXPECT_EQ(seen.acceptText, QStringLiteral("Speichern"));
    installStrictSeams();
    QDir(folder).removeRecursively();
}
