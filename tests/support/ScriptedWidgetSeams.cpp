/*
 * Scripts the generic dialog seams for tests: message boxes, text input and modal dialogs. Each
 * Scripted class installs a responder in its constructor. The responder takes queued expectations
 * front first, checks the request against the expectation and returns the scripted answer. An
 * empty queue fails the test and returns a default answer instead. Destructors report expectations
 * never met and restore the strict responders, which fail on every call. DialogDriver lets a
 * dialog's script find controls by object name and act on them through sent events or widget
 * calls.
 */
#include "tests/support/ScriptedWidgetSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace katalox::testing {
namespace {

const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::None:
        return "none";
    case MessageIcon::Stop:
        return "stop";
    case MessageIcon::Question:
        return "question";
    case MessageIcon::Information:
        return "information";
    case MessageIcon::Exclamation:
        return "exclamation";
    }
    // This line is reached only for a value outside the listed enumerators, so a description never
    // receives a null pointer.
    return "?";
}

const char* buttonsName(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return "OK";
    case MessageButtons::YesNo:
        return "Yes/No";
    case MessageButtons::YesNoCancel:
        return "Yes/No/Cancel";
    }
    return "?";
}

// The scripted checks treat two message requests as equal exactly when these descriptions match.
// That covers text, caption, icon and buttons, but not the parent.
std::string describe(const MessageRequest& r) {
    return "message box \"" + r.text.toStdString() + "\" caption \"" + r.caption.toStdString() +
           "\" icon " + iconName(r.icon) + " buttons " + buttonsName(r.buttons);
}

void strictMessageBoxes() {
    setMessageResponder([](const MessageRequest& r) {
        ADD_FAILURE() << "unexpected " << describe(r);
        // The fallback answer is the negative one: No for Yes/No boxes and Cancel for all others,
        // OK boxes included.
        return r.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
    });
}

void strictTextInput() {
    setTextInputResponder([](const TextInputRequest& r) -> std::optional<QString> {
        ADD_FAILURE() << "unexpected text input \"" << r.caption.toStdString() << "\"";
        return std::nullopt;
    });
}

void strictDialogs() {
    setModalRunner([](QDialog& d) {
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
        // Rejecting ends the dialog, so the code that ran it continues as if the user had
        // cancelled.
        d.reject();
    });
}

} // namespace

void installStrictWidgetSeams() {
    strictMessageBoxes();
    strictTextInput();
    strictDialogs();
}

// --- message boxes ----------------------------------------------------------

ScriptedMessageBoxes::ScriptedMessageBoxes() {
    setMessageResponder([this](const MessageRequest& r) {
        // Every box is kept in m_shown, whether expected or not, before the queue is checked.
        m_shown.push_back(r);
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected " << describe(r);
            return r.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
        }
        // The expectation is copied before pop_front, because a reference taken from front would
        // dangle after the pop.
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(describe(r), describe(e.request));
        return e.answer;
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected but not shown: " << describe(e.request);
    strictMessageBoxes();
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expect(const QString& text, const QString& caption,
                                                   MessageIcon icon, MessageButtons buttons,
                                                   MessageAnswer answer) {
    m_expected.push_back({MessageRequest{nullptr, text, caption, icon, buttons}, answer});
    return *this;
}

// --- text input ---------------------------------------------------------------

ScriptedTextInput::ScriptedTextInput() {
    setTextInputResponder([this](const TextInputRequest& r) -> std::optional<QString> {
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected text input \"" << r.caption.toStdString() << "\"";
            return std::nullopt;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        // Text input requests are compared field by field rather than by description, so caption,
        // prompt, preset text and length limit must all match.
        EXPECT_EQ(r.caption, e.request.caption);
        EXPECT_EQ(r.prompt, e.request.prompt);
        EXPECT_EQ(r.text, e.request.text);
        EXPECT_EQ(r.maxLength, e.request.maxLength);
        return e.answer;
    });
}

ScriptedTextInput::~ScriptedTextInput() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected but not shown: text input \"" << e.request.caption.toStdString()
                      << "\"";
    strictTextInput();
}

ScriptedTextInput& ScriptedTextInput::expect(const QString& caption, const QString& prompt,
                                             const QString& text, int maxLength,
                                             std::optional<QString> answer) {
    m_expected.push_back({{nullptr, caption, prompt, text, maxLength}, answer});
    return *this;
}

// --- dialogs --------------------------------------------------------------------

void typeInto(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // Key code 0 with the character as the event text delivers it as typed input, one press
        // and one release per character.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Searches every descendant by object name. A missing control adds a failure and returns null, so
// callers only need to stop.
QWidget* DialogDriver::find(const QString& name) const {
    auto* w = m_dialog.findChild<QWidget*>(name);
    if (w == nullptr)
        ADD_FAILURE() << "dialog " << m_dialog.objectName().toStdString() << " has no control "
                      << name.toStdString();
    return w;
}

void DialogDriver::type(const QString& name, const QString& text) {
    QWidget* w = find(name);
    if (w == nullptr)
        return;
    // Moving to the end first makes type append to the existing text. Other kinds of control
    // receive the keys wherever their cursor stands.
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->end(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->moveCursor(QTextCursor::End);
    typeInto(w, text);
}

void DialogDriver::retype(const QString& name, const QString& text) {
    QWidget* w = find(name);
    if (w == nullptr)
        return;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        // retype clears the text first, so the typed text replaces what was there.
        line->selectAll();
        line->del();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->selectAll();
        plain->textCursor().removeSelectedText();
    }
    typeInto(w, text);
}

void DialogDriver::choose(const QString& name, const QString& item) {
    QWidget* w = find(name);
    // qobject_cast of a null pointer yields null. A missing control, already reported by find,
    // therefore falls through every branch without a second failure.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const int index = combo->findText(item);
        if (index < 0)
            ADD_FAILURE() << "combobox " << name.toStdString() << " has no item "
                          << item.toStdString();
        else
            combo->setCurrentIndex(index);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // QListWidget is tested before QAbstractItemView because it is also one; findItems matches
        // the item text exactly.
        const auto found = list->findItems(item, Qt::MatchExactly);
        if (found.isEmpty())
            ADD_FAILURE() << "list " << name.toStdString() << " has no item " << item.toStdString();
        else
            list->setCurrentItem(found.first());
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        // Searches column 0, starting at the first row, for at most one exact match of the display
        // text.
        const QModelIndexList found = view->model()->match(
            view->model()->index(0, 0), Qt::DisplayRole, item, 1, Qt::MatchExactly);
        if (found.isEmpty())
            ADD_FAILURE() << "list " << name.toStdString() << " has no item " << item.toStdString();
        else
            view->setCurrentIndex(found.first());
    } else if (w != nullptr) {
        ADD_FAILURE() << name.toStdString() << " is no combobox or list";
    }
}

void DialogDriver::chooseRow(const QString& name, int row) {
    QWidget* w = find(name);
    // Same dispatch as choose, but by position instead of by text.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentIndex(row);
    else if (auto* list = qobject_cast<QListWidget*>(w))
        list->setCurrentRow(row);
    else if (auto* view = qobject_cast<QAbstractItemView*>(w))
        view->setCurrentIndex(view->model()->index(row, 0));
    else if (w != nullptr)
        ADD_FAILURE() << name.toStdString() << " is no combobox or list";
}

void DialogDriver::doubleClickRow(const QString& name, int row) {
    auto* view = qobject_cast<QAbstractItemView*>(find(name));
    if (view == nullptr) {
        ADD_FAILURE() << name.toStdString() << " is no list";
        return;
    }
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling first makes visualRect give visible viewport coordinates even for a row outside
    // the shown area.
    view->scrollTo(index);
    const QPointF at = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(at);
    // Press, release, double-click, release is the order a real double click produces. Views that
    // react to the press and views that react to the double click both see it.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Release events carry no held buttons, since the button is already up; the press and the
        // double click carry the left button held.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
}

void DialogDriver::setChecked(const QString& name, bool checked) {
    if (auto* button = control<QAbstractButton>(name))
        button->setChecked(checked);
}

void DialogDriver::focus(const QString& name) {
    if (QWidget* w = find(name))
        w->setFocus(Qt::TabFocusReason);
}

void DialogDriver::press(const QString& name) {
    auto* button = control<QAbstractButton>(name);
    if (button == nullptr) {
        ADD_FAILURE() << name.toStdString() << " is no button";
        return;
    }
    // click emits the button's signals as a user click would, and it toggles a checkable button.
    button->click();
}

ScriptedDialogs::ScriptedDialogs() {
    setModalRunner([this](QDialog& dialog) {
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            dialog.reject();
            return;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(dialog.objectName(), e.objectName);
        // The dialog is shown, not run modally, so the script runs within this call while the
        // dialog is open for it to drive.
        dialog.show();
        DialogDriver driver(dialog);
        e.script(driver);
        // A script must close the dialog through its controls; a dialog still visible afterwards
        // is reported and rejected.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "dialog " << dialog.objectName().toStdString()
                          << " still open after its script";
            dialog.reject();
        }
    });
}

ScriptedDialogs::~ScriptedDialogs() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected but not shown: dialog " << e.objectName.toStdString();
    strictDialogs();
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& objectName, Script script) {
    // Dialogs are matched in the order expect was called, and by object name only.
    m_expected.push_back({objectName, std::move(script)});
    return *this;
}

} // namespace katalox::testing
