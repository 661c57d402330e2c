/*
 * An edit field whose rule lives in a FieldValidator it owns and swaps through install. Every
 * route that brings text in (program text, keys, context menu, middle button, drop) sets the
 * validator's trust or paste flag first and clears it after. Leaving the field schedules a check
 * of the whole text for a later event-loop turn; it shows the message and takes the focus back.
 */
#include "platform/FieldEdit.h"

#include "platform/FieldValidators.h"
#include "widgets/MessageBox.h"

#include "core/WorkRecord.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace katalox {

FieldEdit::FieldEdit(QWidget* parent) : QLineEdit(parent) {
    // Installs a validator at once, so m_validator is never null after construction.
    setCharSet(CharSet::anyText());
}

FieldEdit::~FieldEdit() = default;

void FieldEdit::install(FieldValidator* validator) {
    FieldValidator* old = m_validator;
    // The new validator gets the current text as its baseline and is set on the line edit before
    // the old one is deleted, so the edit never holds a deleted validator.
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
    // Trusted, so characters the rule would refuse are kept; the baseline is then set to the text
    // actually shown.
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
    // m_checking stays set while the message box and setFocus move the focus, so focusOutEvent and
    // checkAfterLeaving start no second check.
    m_checking = true;
    showMessage(window(), message, QString::fromLatin1(kValidatorCaption), MessageIcon::Exclamation,
                MessageButtons::Ok);
    setFocus(Qt::OtherFocusReason);
    m_checking = false;
    return false;
}

namespace {

// The field separator never enters a field.
QString withoutSeparator(QString text) {
    text.remove(QChar(kFieldSeparator));
    return text;
}

} // namespace

void FieldEdit::pasteText(const QString& text) {
    const QString kept = withoutSeparator(text);
    // A paste that leaves nothing still runs when a selection exists, so it deletes the selection.
    if (isReadOnly() || (kept.isEmpty() && !hasSelectedText()))
        return;
    // A character-set field keeps what the paste brings; a picture field still forms or refuses
    // it.
    m_validator->setPasting(true);
    insert(kept); // cut at the field's length
    m_validator->setPasting(false);
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl+V, Shift+Insert and the platform's other paste keys.
    if (event == QKeySequence::Paste) {
        pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FieldEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's menu names its paste item with Qt's own (translated) text.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        // The part after a tab is the shortcut shown in the menu, so only the part before it is
        // compared.
        if (action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            // Drops Qt's own paste connection, so the item pastes only through pasteText.
            action->disconnect();
            connect(action, &QAction::triggered, this,
                    [this] { this->pasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

void FieldEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the window system's selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // Clears the selection so the pasted text is inserted instead of replacing it.
        deselect();
        pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FieldEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // Qt's line edit places the text at the drop point and moves a selection
    // dragged within the field; it gets the text without separators.
    QMimeData kept;
    kept.setText(withoutSeparator(event->mimeData()->text()));
    QDropEvent drop(event->position(), event->possibleActions(), &kept, event->buttons(),
                    event->modifiers(), event->type());
    drop.setDropAction(event->dropAction());
    m_validator->setPasting(true);
    QLineEdit::dropEvent(&drop);
    m_validator->setPasting(false);
    // Hands the copy's outcome back so the drag source learns which action was taken.
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

void FieldEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Window activation, popup and menu bar focus changes are not counted, so switching windows or
    // opening a menu starts no check.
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
    // The state may have changed before the timer fires, so the conditions are tested again.
    if (!m_checkOnLeave || m_checking || !isVisible() || !isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    // No check when the field has the focus again or the focus went to another window; a null
    // focus widget is still checked.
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
