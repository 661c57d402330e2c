/*
 * Asks for a line of text: inputText packs its arguments into a TextInputRequest and passes it to
 * a set responder or else to runDialog. runDialog builds a dialog of prompt, edit field and OK and
 * cancel buttons, each named by a number so that a modal runner can find them. It runs the dialog
 * through runModal and returns the edited text only when the dialog is accepted.
 */
#include "widgets/TextInputDialog.h"

#include "widgets/ModalDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace katalox {
namespace {

TextInputResponder& responder() {
    static TextInputResponder r;
    return r;
}

void nameButton(QPushButton* button, const char* number, const QString& label) {
    // The numeric names let giveStandardFaces and test runners find the OK (1) and cancel (2)
    // buttons.
    button->setObjectName(QString::fromLatin1(number));
    button->setText(label);
    button->setAccessibleName(label);
}

std::optional<QString> runDialog(const TextInputRequest& request) {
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
    edit->selectAll();
    // Room for about fifty average characters: at 7 pixels per character that is 350 pixels.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 50);
    // The buddy makes the label's mnemonic, if it has one, move focus to the edit field.
    prompt->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    nameButton(buttons->button(QDialogButtonBox::Ok), "1", QStringLiteral("OK"));
    nameButton(buttons->button(QDialogButtonBox::Cancel), "2", QStringLiteral("Abbrechen"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(prompt);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (runModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    // edit is a child of dialog, which lives until this function returns, so it can still be read
    // here.
    return edit->text();
}

} // namespace

std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
                                 const QString& text, int maxLength) {
    const TextInputRequest request{owner, caption, prompt, text, maxLength};
    if (responder())
        return responder()(request);
    return runDialog(request);
}

void setTextInputResponder(TextInputResponder r) {
    responder() = std::move(r);
}

} // namespace katalox
