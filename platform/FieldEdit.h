#pragma once

#include "platform/CharSet.h"

#include <QLineEdit>

namespace katalox {

class FieldValidator;

// A single-line edit with the program's input rules: a character set (every
// character of Windows-1252 by default) or an input picture. Characters the
// rule refuses never get in, typed or pasted; on pasting they are dropped and
// the rest goes in. When the focus moves on to another control (other than the
// buttons "1" OK and "2" Cancel), a text that breaks the rule shows
// "Invalid character in input" or "Input does not conform to picture:" with the
// caption "Validator" and the focus comes back.
class FieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FieldEdit(QWidget* parent = nullptr);
    ~FieldEdit() override;

    void setCharSet(const CharSet& set);
    void setPicture(const QString& picture);

    // Shows a text of the program (a record's field) as it is.
    void setFieldText(const QString& text);

    // The message of the focus-leave check, or empty when the text passes.
    QString ruleMessage() const;
    // Runs the check now: shows the message and takes the focus back when the
    // text breaks the rule. True when it passes.
    bool checkRule();
    // A released field is not checked any more (a dialog that is closing).
    void setCheckOnLeave(bool check) { m_checkOnLeave = check; }
    bool checkOnLeave() const { return m_checkOnLeave; }

    // Pastes the clipboard's text without the characters the rule refuses.
    void pasteFiltered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void install(FieldValidator* validator);
    void checkAfterLeaving();

    FieldValidator* m_validator = nullptr;
    bool m_checkOnLeave = true;
    bool m_checking = false;
};

} // namespace katalox
