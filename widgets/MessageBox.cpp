/*
 * Shows every message box through showMessage, which packs its arguments into a MessageRequest and
 * passes it to a set responder or else to runBox. runBox maps the icon and button set onto a
 * QMessageBox, widens it for the caption, gives each button its standard face and maps the pressed
 * button back to a MessageAnswer.
 */
#include "widgets/MessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace katalox {
namespace {

// A function-local static, built on first use; an empty std::function means no responder is set.
MessageResponder& responder() {
    static MessageResponder r;
    return r;
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::None:
        break;
    }
    // MessageIcon::None, or any value outside the enum, gives a box with no icon.
    return QMessageBox::NoIcon;
}

// A box is at least as wide as its title bar needs: the caption in bold and
// room for the window's icon and its three buttons, each as wide as the bar is
// high. A short text ("SRCOLD") would otherwise leave the caption cut.
void makeRoomForCaption(QMessageBox& box, const QString& caption) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || caption.isEmpty())
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // Caption width plus four bar heights: one for the window icon and one for each of the three
    // title buttons; a 120-pixel caption under a 30-pixel bar needs 120 + 4 * 30 = 240 pixels.
    const int needed = QFontMetrics(bold).horizontalAdvance(caption) + 4 * bar;
    // The spacer takes a new row across every column and has no height, so it only sets a minimum
    // width.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

MessageAnswer runBox(const MessageRequest& request) {
    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                    request.owner);
    // Plain text keeps a message that looks like markup from being rendered as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setObjectName(QStringLiteral("MessageBox"));
    makeRoomForCaption(box, request.caption);
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        // With Ok as escape button, pressing Escape on an Ok-only box answers Ok.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    const std::pair<QMessageBox::StandardButton, QStyle::StandardPixmap> faces[] = {
        {QMessageBox::Ok, QStyle::SP_DialogOkButton},
        {QMessageBox::Yes, QStyle::SP_DialogYesButton},
        {QMessageBox::No, QStyle::SP_DialogNoButton},
        {QMessageBox::Cancel, QStyle::SP_DialogCancelButton},
    };
    for (const auto& [which, face] : faces) {
        if (QAbstractButton* button = box.button(which))
            giveStandardFace(*button, face);
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Cancel and any other result land here; a YesNo box has no Cancel, so it answers No.
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    }
}

} // namespace

void giveStandardFace(QAbstractButton& button, QStyle::StandardPixmap face) {
    button.setIcon(button.style()->standardIcon(face, nullptr, &button));
}

MessageAnswer showMessage(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons) {
    const MessageRequest request{owner, text, caption, icon, buttons};
    // A set responder answers in place of the box, so no box is shown at all.
    if (responder())
        return responder()(request);
    return runBox(request);
}

void setMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}

} // namespace katalox
