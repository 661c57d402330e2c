#pragma once

#include "platform/CharSet.h"

#include <QLineEdit>

namespace katalox {

class FieldValidator;

// A single-line edit with the program's input rules: a character set (every
// character of Windows-1252 by default) or an input picture. A typed
// character the rule refuses never gets in. A paste, by any route (keys, the
// context menu, the middle mouse button, drag and drop), keeps every character
// but the field separator, cut at the field's length; into a picture field it
// goes in as the picture takes it or not at all. When the focus moves on to
// another control (other than the buttons "1" OK and "2" Cancel), a text that
// breaks the rule shows "Invalid character in input" or "Input does not conform
// to picture:" with the caption "Validator" and the focus comes back.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void install(FieldValidator* validator);
    void checkAfterLeaving();
    // Inserts a pasted text under the paste rule.
    void pasteText(const QString& text);

    FieldValidator* m_validator = nullptr;
    bool m_checkOnLeave = true;
    bool m_checking = false;
};

} // namespace katalox
