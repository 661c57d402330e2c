#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace katalox {

struct TextInputRequest {
    QWidget* owner = nullptr;
    QString caption;
    QString prompt;
    QString text;
    int maxLength = 0; // characters the field takes
};

// The standard text-input dialog INPUTDIALOG: the prompt (4091) above an edit
// field (4090) that starts with text, all of it selected, and takes up to
// maxLength characters; OK (1) and "Abbrechen" (2). Returns the edited text on
// OK, nothing on cancel.
std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& text, int maxLength);

// The test seam, as for the message boxes.
using TextInputResponder = std::function<std::optional<QString>(const TextInputRequest&)>;
void setTextInputResponder(TextInputResponder responder);

} // namespace katalox
