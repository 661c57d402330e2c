/*
 * Message boxes, the text-input dialog and every modal run each pass through a responder held in a
 * function-local static std::function. Each public call builds a request and hands it to its
 * responder if one is set; otherwise it builds and runs the real Qt dialog. runInput itself goes
 * through runModal, so a ModalRunner alone can drive the input dialog without an InputResponder.
 * Each setter replaces its responder, and passing an empty function brings back the real dialogs.
 */
#include "installer/InstallerSeams.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace katalox::installer {
namespace {

// Function-local statics are built on their first call, so they never depend on the order in which
// static objects of different files are initialised.
BoxResponder& boxResponder() {
    static BoxResponder r;
    return r;
}
InputResponder& inputResponder() {
    static InputResponder r;
    return r;
}
ModalRunner& modalRunner() {
    static ModalRunner r;
    return r;
}

// The standard faces of OK, Cancel, Yes and No, as the style draws them.
void giveFace(QAbstractButton* button, QStyle::StandardPixmap face) {
    if (button != nullptr)
        button->setIcon(button->style()->standardIcon(face, nullptr, button));
}

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Stop:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::Exclamation:
        return QMessageBox::Warning;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box is at least as wide as its title bar needs: the caption in bold and
// room for the window's icon and its three buttons, each as wide as the bar is
// high. A short text ("SRCOLD") would otherwise leave the caption cut.
void makeRoomForCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // With no grid layout, or no caption to make room for, the box keeps its own width.
    if (grid == nullptr || caption.isEmpty())
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // Four bar heights cover the icon and the three buttons. For example, a 20-pixel bar and a
    // bold caption 90 pixels wide give a minimum of 170 pixels.
    const int needed = QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar;
    // The spacer takes a new row spanning every column and has zero height, so it only sets a
    // minimum width.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

BoxAnswer runBox(const BoxRequest& request) {
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Plain text keeps characters such as "<" in the message from being read as markup.
    box.setTextFormat(Qt::PlainText);
    makeRoomForCaption(box, request.caption);
    // An OK box answers Ok however it is closed, so the result of exec is not read.
    if (request.buttons == BoxButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        giveFace(box.button(QMessageBox::Ok), QStyle::SP_DialogOkButton);
        box.exec();
        return BoxAnswer::Ok;
    }
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape or closing the window picks No, the escape button.
    box.setEscapeButton(QMessageBox::No);
    giveFace(box.button(QMessageBox::Yes), QStyle::SP_DialogYesButton);
    giveFace(box.button(QMessageBox::No), QStyle::SP_DialogNoButton);
    // Any result other than Yes, including a close, counts as No.
    return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
}

std::optional<QString> runInput(const InputRequest& request) {
    QDialog dialog(request.owner);
    dialog.setObjectName(QStringLiteral("INPUTDIALOG"));
    dialog.setWindowTitle(request.caption);
    dialog.setAccessibleName(request.caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(request.prompt, &dialog);
    prompt->setObjectName(QStringLiteral("4091"));
    prompt->setAccessibleName(request.prompt);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("4090"));
    edit->setAccessibleName(request.prompt);
    edit->setMaxLength(request.maxLength);
    edit->setText(request.text);
    // With the whole default selected, the first keystroke replaces it.
    edit->selectAll();
    // The field is about 50 average characters wide, so typical paths show without scrolling.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 50);
    prompt->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    ok->setObjectName(QStringLiteral("1"));
    // The texts are set by hand so the buttons read "OK" and "Abbrechen" whatever Qt's translation
    // offers.
    ok->setText(QStringLiteral("OK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setText(QStringLiteral("Abbrechen"));
    cancel->setAccessibleName(QStringLiteral("Abbrechen"));
    giveFace(ok, QStyle::SP_DialogOkButton);
    giveFace(cancel, QStyle::SP_DialogCancelButton);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    // runModal, not exec, lets a test runner fill in the field and accept. A runner that never
    // accepts leaves the preset Rejected, which gives nullopt.
    if (runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return edit->text();
}

} // namespace

BoxAnswer showBox(QWidget* owner, const QString& text, const QString& caption, BoxIcon icon,
                  BoxButtons buttons) {
    const BoxRequest request{owner, text, caption, icon, buttons};
    // An installed responder answers in place of the box, and no widget is created.
    if (boxResponder())
        return boxResponder()(request);
    return runBox(request);
}

void setBoxResponder(BoxResponder responder) {
    boxResponder() = std::move(responder);
}

std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& text, int maxLength) {
    const InputRequest request{owner, caption, prompt, text, maxLength};
    if (inputResponder())
        return inputResponder()(request);
    return runInput(request);
}

void setInputResponder(InputResponder responder) {
    inputResponder() = std::move(responder);
}

int runModal(QDialog& dialog) {
    if (!modalRunner())
        return dialog.exec();
    // The result is preset to Rejected, so a runner that closes the dialog without accept or
    // reject reports a cancel.
    dialog.setResult(QDialog::Rejected);
    modalRunner()(dialog);
    return dialog.result();
}

void setModalRunner(ModalRunner runner) {
    modalRunner() = std::move(runner);
}

} // namespace katalox::installer
