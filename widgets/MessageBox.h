#pragma once

#include <QString>
#include <QStyle>

#include <functional>

class QAbstractButton;
class QWidget;

namespace katalox {

enum class MessageIcon { None, Stop, Question, Information, Exclamation };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
};

// Every message box of a program goes through here: a modal box over owner
// with the text, the caption in its title, the icon and the buttons ("OK",
// "Ja"/"Nein", "Ja"/"Nein"/"Abbrechen"), at least as wide as its title bar
// needs for the caption. Returns the button chosen; closing the box answers
// Cancel, or No when there is no Cancel button.
MessageAnswer showMessage(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);

// Gives a button one of the standard faces (SP_DialogOkButton, ...), the
// picture beside its text. The message boxes' buttons and the dialogs' OK and
// cancel buttons show them whatever the desktop's custom, as a look of the
// programs' own.
void giveStandardFace(QAbstractButton& button, QStyle::StandardPixmap face);

// The test seam: a responder answers instead of a real box. An empty one
// brings the real box back.
using MessageResponder = std::function<MessageAnswer(const MessageRequest&)>;
void setMessageResponder(MessageResponder responder);

} // namespace katalox
