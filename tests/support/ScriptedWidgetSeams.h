#pragma once

// Scripted stand-ins for the dialog seams of the generic widgets (message
// boxes, text input, modal dialogs), for the tests of both programs. Each
// object installs its responder while it lives; a call that the script does
// not expect, or with other texts, fails the running test, and so does an
// expectation left over when the object goes, which puts the strict responder
// back. Outside any script the test mains keep strict responders installed, so
// no real dialog ever waits for a user.

#include "widgets/MessageBox.h"
#include "widgets/ModalDialog.h"
#include "widgets/TextInputDialog.h"

#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace katalox::testing {

// Installs responders that fail the test on any message box, text input or
// modal dialog.
void installStrictWidgetSeams();

class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // The next box must show exactly this; it is answered with answer.
    ScriptedMessageBoxes& expect(const QString& text, const QString& caption, MessageIcon icon,
                                 MessageButtons buttons, MessageAnswer answer);
    // ... a box with only OK.
    ScriptedMessageBoxes& expectOk(const QString& text, const QString& caption, MessageIcon icon) {
        return expect(text, caption, icon, MessageButtons::Ok, MessageAnswer::Ok);
    }
    // Every box shown so far, expected or not.
    const std::vector<MessageRequest>& shown() const { return m_shown; }
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        MessageRequest request;
        MessageAnswer answer;
    };
    std::deque<Expected> m_expected;
    std::vector<MessageRequest> m_shown;
};

class ScriptedTextInput {
public:
    ScriptedTextInput();
    ~ScriptedTextInput();
    ScriptedTextInput(const ScriptedTextInput&) = delete;
    ScriptedTextInput& operator=(const ScriptedTextInput&) = delete;

    ScriptedTextInput& expect(const QString& caption, const QString& prompt, const QString& text,
                              int maxLength, std::optional<QString> answer);
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        TextInputRequest request;
        std::optional<QString> answer;
    };
    std::deque<Expected> m_expected;
};

// Works a dialog as a user would, finding controls by objectName.
class DialogDriver {
public:
    explicit DialogDriver(QDialog& dialog) : m_dialog(dialog) {}

    QDialog& dialog() { return m_dialog; }
    // The control with this objectName; fails the test when there is none.
    QWidget* find(const QString& name) const;
    template <class W> W* control(const QString& name) const {
        return qobject_cast<W*>(find(name));
    }

    // Keystrokes into an edit, one per character, at the end of its text
    // (input rules apply as when typing).
    void type(const QString& name, const QString& text);
    // Empties an edit (select all, delete) and types text.
    void retype(const QString& name, const QString& text);
    // Selects the item with this text in a combobox or list.
    void choose(const QString& name, const QString& item);
    void chooseRow(const QString& name, int row);
    // Double-clicks the line of a list (a press, a release, a double click).
    void doubleClickRow(const QString& name, int row);
    void setChecked(const QString& name, bool checked);
    // Moves the focus to the control (focus-leave checks run at the next
    // processEvents).
    void focus(const QString& name);
    // Clicks a button.
    void press(const QString& name);
    void ok() { press(QStringLiteral("1")); }
    void cancel() { press(QStringLiteral("2")); }

private:
    QDialog& m_dialog;
};

// Sends key presses with these characters to a widget (typing).
void typeInto(QWidget* widget, const QString& text);
// Sends one key press (Qt::Key_...) with modifiers.
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = QString());

class ScriptedDialogs {
public:
    using Script = std::function<void(DialogDriver&)>;

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next modal dialog must have this objectName. It is shown, the
    // script works it and must close it (OK or Cancel); a dialog still open
    // after its script fails the test and is cancelled.
    ScriptedDialogs& expect(const QString& objectName, Script script);
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        QString objectName;
        Script script;
    };
    std::deque<Expected> m_expected;
};

} // namespace katalox::testing
