#pragma once

#include "platform/CharSet.h"

#include <QPlainTextEdit>

namespace katalox {

// A multi-line edit with both scroll bars and no wrapping; Enter starts a new
// line, Tab moves the focus on. Its texts come and go with CR LF line breaks
// (as the library files hold them) and the limit counts each line break as two
// characters. Characters outside its set (every character of Windows-1252 by
// default) never get in: typing them does nothing, pasting drops them.
class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(QWidget* parent = nullptr);

    void setCharSet(const CharSet& set) { m_set = set; }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }

    // The text with CR LF line breaks; a lone CR or LF also breaks a line.
    void setFieldText(const QString& text);
    QString fieldText() const;
    // The shown text with line breaks as "\n" (no other conversion).
    QString shownText() const;

    // Characters as the limit counts them: a line break counts two.
    static int countedLength(const QString& shownText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // What of text may go in at the cursor: only characters of the set and
    // line breaks, cut so that the limit holds.
    QString admissible(const QString& text) const;

    CharSet m_set = CharSet::anyText();
    int m_limit = 32767;
};

} // namespace katalox
