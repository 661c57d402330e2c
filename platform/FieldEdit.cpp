#include "platform/FieldEdit.h"

#include "platform/FieldValidators.h"
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace katalox {

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    setCharSet(CharSet::anyText());
}

FieldEdit::~FieldEdit() = default;

void FieldEdit::install(FieldValidator* validator) {
    FieldValidator* old = m_validator;
    m_validator = validator;
    validator->setBaseline(text());
    setValidator(validator);
    delete old;
}

void FieldEdit::setCharSet(const CharSet& set) {
    install(new CharSetValidator(set, this));
}

void FieldEdit::setPicture(const QString& picture) {
    install(new PictureValidator(picture, this));
}

void FieldEdit::setFieldText(const QString& text) {
    m_validator->trustNext();
    setText(text);
    m_validator->endTrust();
    m_validator->setBaseline(this->text());
}

QString FieldEdit::ruleMessage() const {
    return m_validator->leaveMessage(text());
}

bool FieldEdit::checkRule() {
    const QString message = ruleMessage();
    if (message.isEmpty())
        return true;
    m_checking = true;
    showMessage(window(), message, QString::fromLatin1(kValidatorCaption), MessageIcon::Exclamation,
                MessageButtons::Ok);
    setFocus(Qt::OtherFocusReason);
    m_checking = false;
    return false;
}

void FieldEdit::pasteFiltered() {
    QString text = QGuiApplication::clipboard()->text();
    if (auto* set = dynamic_cast<CharSetValidator*>(m_validator))
        text = set->filtered(text);
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste && !isReadOnly()) {
        pasteFiltered();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            action->disconnect();
            connect(action, &QAction::triggered, this, &FieldEdit::pasteFiltered);
        }
    }
    menu->popup(event->globalPos());
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    const bool toAnotherControl =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason ||
        reason == Qt::ShortcutFocusReason;
    if (!m_checkOnLeave || m_checking || !toAnotherControl || ruleMessage().isEmpty())
        return;
    // Checked once the focus has arrived, so that the new focus widget is known
    // and no message box opens inside the focus change.
    QTimer::singleShot(0, this, &FieldEdit::checkAfterLeaving);
}

void FieldEdit::checkAfterLeaving() {
    if (!m_checkOnLeave || m_checking || !isVisible() || !isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus == this || (focus != nullptr && focus->window() != window()))
        return;
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
        if (button->objectName() == QLatin1String("1") ||
            button->objectName() == QLatin1String("2"))
            return;
    }
    checkRule();
}

} // namespace katalox
