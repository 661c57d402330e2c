/*
 * Asks the user for one line of text: inputText returns the edited text on OK and nothing on
 * cancel. While the installed responder tests true, it answers every request in place of the
 * dialog, so requests can be answered without a window; setTextInputResponder replaces it.
 */
#include "platform/TextInputDialog.h"

#include "platform/CharSet.h"
#include "platform/FieldEdit.h"
#include "platform/ModalDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace katalox {
namespace {

TextInputResponder& responder() {
    static TextInputResponder r;
    return r;
}

std::optional<QString> runDialog(const TextInputRequest& request) {
    // The dialog lives on the stack; the layout, label, edit and buttons are its children and are
    // destroyed with it.
    QDialog dialog(request.owner);
    dialog.setObjectName(QStringLiteral("INPUTDIALOG"));
    dialog.setWindowTitle(request.caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* prompt = new QLabel(request.prompt, &dialog);
    auto* edit = new FieldEdit(&dialog);
    edit->setObjectName(QStringLiteral("EDIT"));
    edit->setAccessibleName(request.prompt);
    // The request's maxLength limits what the user can type.
    edit->setMaxLength(request.maxLength);
    edit->setFieldText(request.text);
    edit->setMinimumWidth(300);
    prompt->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The text is read after the modal run has ended but while the dialog still exists.
    return edit->text();
}

} // namespace

std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& text, int maxLength) {
    const TextInputRequest request{owner, caption, prompt, text, maxLength};
    // Only the responder is consulted while it is set; no dialog opens.
    if (responder())
        return responder()(request);
    return runDialog(request);
}

void setTextInputResponder(TextInputResponder r) {
    responder() = std::move(r);
}

} // namespace katalox
