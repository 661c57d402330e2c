/*
 * Keeps a plain-text edit to its character set and its limit, wherever text comes from. Typed
 * keys, input-method commits and pasted or dropped text all pass through admissible, which
 * measures the room left against the limit and keeps only allowed characters. Text is held with
 * "\n" breaks inside the widget and converted to CR LF only by fieldText, so the limit counts each
 * break as two.
 */
#include "platform/MultiLineEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace katalox {
namespace {

// CR LF is replaced first so it becomes one break, not two: "a\r\nb\rc" gives "a\nb\nc". The
// Unicode separators cover breaks that the document's selected text reports.
QString withNewlines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void MultiLineEdit::setFieldText(const QString& text) {
    setPlainText(withNewlines(text));
}

QString MultiLineEdit::shownText() const {
    // toRawText keeps no-break spaces, which toPlainText would turn into blanks.
    return withNewlines(document()->toRawText());
}

QString MultiLineEdit::fieldText() const {
    QString text = shownText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// "ab\nc" counts 4 + 1 = 5, the length of "ab\r\nc".
int MultiLineEdit::countedLength(const QString& shownText) {
    return static_cast<int>(shownText.size() + shownText.count(QLatin1Char('\n')));
}

QString MultiLineEdit::admissible(const QString& text) const {
    const QString selected = withNewlines(textCursor().selectedText());
    // The selection will be replaced, so its length is given back: with limit 10, a text counting
    // 9 and a selection counting 2, the room is 3.
    int room = m_limit - countedLength(shownText()) + countedLength(selected);
    QString kept;
    for (QChar c : withNewlines(text)) {
        const bool lineBreak = c == QLatin1Char('\n');
        if (!lineBreak && !m_set.contains(c))
            continue;
        const int cost = lineBreak ? 2 : 1;
        // Stops at the first character that does not fit, so later characters never jump ahead of
        // it; a line break with room 1 ends the kept text.
        if (cost > room)
            break;
        room -= cost;
        kept.append(c);
    }
    return kept;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    // paste() ends in insertFromMimeData, so pasted text is filtered like any other.
    if (event == QKeySequence::Paste) {
        if (!isReadOnly() && canPaste())
            paste();
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ctrl or Alt combinations are shortcuts, except with Enter, which still breaks the line.
    if (isReadOnly() ||
        (!enter && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString typed = enter ? QStringLiteral("\n") : event->text();
    // Keys giving no text or a control character (Backspace, arrows, Delete) keep the editor's own
    // handling.
    const bool printable = enter || (!typed.isEmpty() && typed.at(0) >= QLatin1Char(' ') &&
                                     typed.at(0) != QChar(0x7F));
    if (!printable) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString kept = admissible(typed);
    // A keystroke goes in whole or not at all.
    if (kept != withNewlines(typed)) {
        event->accept(); // refused: the field keeps its text
        return;
    }
    insertPlainText(kept);
    ensureCursorVisible();
    event->accept();
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        const QString kept = admissible(event->commitString());
        // Only the committed part is cut; the preedit string is passed on unchanged.
        if (kept != event->commitString()) {
            QInputMethodEvent filtered(event->preeditString(), event->attributes());
            filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&filtered);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool MultiLineEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText();
}

void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    const QString kept = admissible(source->text());
    // Empty text with a selection is still inserted so the paste replaces the selection, as a
    // normal paste would.
    if (!kept.isEmpty() || textCursor().hasSelection())
        insertPlainText(kept);
    ensureCursorVisible();
}

} // namespace katalox
