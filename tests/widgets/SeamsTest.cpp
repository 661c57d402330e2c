// The seams of the generic widgets: message boxes, the standard text-input
// dialog and modal dialogs, scripted and real.

#include "tests/support/ScriptedWidgetSeams.h"
#include "tests/support/StandardFaces.h"
#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"
#include "widgets/TextInputDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <utility>

using namespace katalox;
using namespace katalox::testing;

// The script returns the answer given to expect, and pending counts expectations not yet used;
// zero shows the one call used up the script.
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
    // Each EXPECT_NONFATAL_FAILURE requires exactly one nonfatal failure whose message contains
    // the given text; here the icon differs from the expected Stop.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessageBoxes boxes;
            boxes.expect(QStringLiteral("A"), QStringLiteral("ACHTUNG"), MessageIcon::Stop,
                         MessageButtons::Ok, MessageAnswer::Ok);
            showMessage(nullptr, QStringLiteral("A"), QStringLiteral("ACHTUNG"),
                        MessageIcon::Information, MessageButtons::Ok);
        },
        "icon stop");
    // No script is in scope, so the strict seam reports the box by its text.
    EXPECT_NONFATAL_FAILURE(
        showMessage(nullptr, QStringLiteral("B"), QStringLiteral("C"), MessageIcon::Stop),
        "unexpected message box \"B\"");
    // The script's expectation is never used, and it reports this when it goes out of scope at the
    // end of the block.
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
    // An empty responder makes showMessage show a real QMessageBox, which blocks until a button
    // closes it.
    setMessageResponder({});
    QStringList buttonTexts;
    QString title;
    // showMessage runs the box modally, so this zero-delay timer fires inside the box's event loop
    // and finds the box as the active modal widget.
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
        // Clicking No ends the modal loop, and showMessage returns No.
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer =
        showMessage(nullptr, QStringLiteral("Trotzdem weiter?"), QStringLiteral("ACHTUNG"),
                    MessageIcon::Question, MessageButtons::YesNoCancel);
    // Puts back the strict seams that the empty responder above replaced.
    installStrictWidgetSeams();
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, QStringLiteral("ACHTUNG"));
    // Sorting makes the comparison independent of the order buttons() returns; the ampersands mark
    // mnemonics.
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, QStringList({QStringLiteral("&Ja"), QStringLiteral("&Nein"),
                                        QStringLiteral("Abbrechen")}));
}

// A box without an icon, and one at least as wide as its caption needs.
TEST(MessageSeam, RealBoxWithoutIconMakesRoomForItsCaption) {
    setMessageResponder({});
    const QString caption = QStringLiteral("Eine recht lange Überschrift des Kastens");
    QMessageBox::Icon icon = QMessageBox::Information;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        // The caption in bold plus four title-bar heights of the box's style; a caption 300 px
        // wide with a 20 px title bar needs 380.
        needed = QFontMetrics(bold).horizontalAdvance(caption) +
                 4 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(showMessage(nullptr, QStringLiteral("OK"), caption, MessageIcon::None),
              MessageAnswer::Ok);
    installStrictWidgetSeams();
    // MessageIcon::None must reach the real box as NoIcon.
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

TEST(TextInputSeam, ScriptedAndRealDialog) {
    {
        ScriptedTextInput input;
        // The arguments are title, prompt, default text, maximum length, then the scripted answer
        // that inputText returns.
        input.expect(QStringLiteral("Buchwartsprogramm"), QStringLiteral("Quellverzeichnis"),
                     QStringLiteral("/media"), 78, QStringLiteral("/mnt"));
        EXPECT_EQ(inputText(nullptr, QStringLiteral("Buchwartsprogramm"),
                            QStringLiteral("Quellverzeichnis"), QStringLiteral("/media"), 78),
                  QStringLiteral("/mnt"));
    }
    // The real dialog runs through runModal, so the modal script can work it.
    setTextInputResponder({});
    ScriptedDialogs dialogs;
    // The real input dialog is matched by its object name, and the lambda drives it while it runs
    // modally.
    dialogs.expect(QStringLiteral("INPUTDIALOG"), [](DialogDriver& d) {
        EXPECT_EQ(d.dialog().windowTitle(), QStringLiteral("Buchwartsprogramm"));
        EXPECT_EQ(d.dialog().accessibleName(), QStringLiteral("Buchwartsprogramm"));
        // The prompt label and the edit are found by the object names 4091 and 4090.
        auto* prompt = d.control<QLabel>(QStringLiteral("4091"));
        auto* edit = d.control<QLineEdit>(QStringLiteral("4090"));
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(prompt->text(), QStringLiteral("Ziel"));
        EXPECT_EQ(prompt->buddy(), edit);
        for (const QWidget* w : {static_cast<QWidget*>(prompt), static_cast<QWidget*>(edit)})
            EXPECT_EQ(w->accessibleName(), QStringLiteral("Ziel"));
        // The maximum length 5 passed to inputText below.
        EXPECT_EQ(edit->maxLength(), 5);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("abc")) << "typing replaces the text";
        for (const auto& [number, label] : {std::pair{"1", "OK"}, std::pair{"2", "Abbrechen"}}) {
            auto* button = d.control<QAbstractButton>(QString::fromLatin1(number));
            ASSERT_NE(button, nullptr) << number;
            EXPECT_EQ(button->text(), QString::fromUtf8(label));
            EXPECT_EQ(button->accessibleName(), QString::fromUtf8(label));
        }
        expectStandardFaces(d.dialog(), {"1", "2"});
        // The expected result abcde shows the typed defgh coming after abc and being cut at the
        // maximum length of 5.
        d.type(QStringLiteral("4090"), QStringLiteral("defgh"));
        d.ok();
    });
    EXPECT_EQ(inputText(nullptr, QStringLiteral("Buchwartsprogramm"), QStringLiteral("Ziel"),
                        QStringLiteral("abc"), 5),
              QStringLiteral("abcde"));
}

TEST(TextInputSeam, CancelGivesNothing) {
    setTextInputResponder({});
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("INPUTDIALOG"), [](DialogDriver& d) {
        // Cancel discards the retyped text, so inputText gives nullopt rather than the default
        // alt.
        d.retype(QStringLiteral("4090"), QStringLiteral("neu"));
        d.cancel();
    });
    EXPECT_EQ(inputText(nullptr, QStringLiteral("Buchwartsprogramm"), QStringLiteral("Ziel"),
                        QStringLiteral("alt"), 78),
              std::nullopt);
}

// Every modal dialog gets the program's look first, then the standard faces
// on its buttons "1" and "2" (a face given already stays).
TEST(ModalSeam, DialogsGetTheLookAndTheStandardFaces) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PROBE"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
    cancel->setObjectName(QStringLiteral("2"));
    // A face set before runModal must survive the standard faces being applied.
    giveStandardFace(*cancel, QStyle::SP_DialogNoButton);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    std::vector<QString> looked;
    // The look records each dialog it is given, in order.
    setDialogLook([&](QWidget& w) { looked.push_back(w.objectName()); });
    ScriptedDialogs dialogs;
    dialogs.expect(QStringLiteral("PROBE"), [](DialogDriver& d) { d.ok(); });
    EXPECT_EQ(runModal(dialog), QDialog::Accepted);
    // Cleared so that no later dialog calls the lambda, which refers to this test's local vector.
    setDialogLook({});
    // The look ran once, for this dialog.
    EXPECT_EQ(looked, std::vector<QString>{QStringLiteral("PROBE")});
    expectFace(*ok, QStyle::SP_DialogOkButton);
    expectFace(*cancel, QStyle::SP_DialogNoButton);
}

TEST(ModalSeam, ADialogLeftOpenOrUnexpectedFailsTheTest) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("PROBE"));
    // No script is in scope, so runModal reports the dialog by its object name.
    EXPECT_NONFATAL_FAILURE(runModal(dialog), "unexpected dialog PROBE");
    ScriptedDialogs dialogs;
    // The script does nothing, so the dialog is still open when it ends.
    dialogs.expect(QStringLiteral("PROBE"), [](DialogDriver&) {});
    // runModal reports the open dialog and returns Rejected; the check below shows the dialog is
    // then hidden.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(runModal(dialog), QDialog::Rejected),
                            "still open after its script");
    EXPECT_FALSE(dialog.isVisible());
}
