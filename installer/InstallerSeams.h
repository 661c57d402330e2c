#pragma once

// The installer's three seams: message boxes, the text-input dialog and modal
// dialogs. Each runs the real thing unless a test has put a responder in.

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace katalox::installer {

enum class BoxIcon { None, Stop, Question, Exclamation };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

struct BoxRequest {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;
};

// A modal message box; closing it without a button answers OK, or No when it
// asks a question.
BoxAnswer showBox(QWidget* owner, const QString& text, const QString& caption, BoxIcon icon,
                  BoxButtons buttons = BoxButtons::Ok);
using BoxResponder = std::function<BoxAnswer(const BoxRequest&)>;
void setBoxResponder(BoxResponder responder);

struct InputRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString prompt;
    QString text;
    int maxLength = 0;
};

// The standard input dialog INPUTDIALOG: the prompt (4091) above an edit field
// (4090) that starts with text and takes up to maxLength characters, OK (1)
// and "Abbrechen" (2). The edited text on OK, nothing on cancel.
std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& text, int maxLength);
using InputResponder = std::function<std::optional<QString>(const InputRequest&)>;
void setInputResponder(InputResponder responder);

// Every modal dialog runs through here; the result of QDialog::exec.
int runModal(QDialog& dialog);
// The runner gets the dialog instead of an event loop, works it and closes it.
using ModalRunner = std::function<void(QDialog&)>;
void setModalRunner(ModalRunner runner);

} // namespace katalox::installer
