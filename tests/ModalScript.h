#pragma once

#include "ModalDialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <deque>
#include <functional>

namespace katalox::test {

// Plays the user in the modal dialogs: each runModal takes the next scripted
// step, which fills controls by their numbers and presses "1" or "2". A dialog
// nobody scripted fails the test, and so does a step that was never used.
class ModalScript {
public:
    using Step = std::function<void(QDialog&)>;

    ModalScript() {
        setModalRunner([this](QDialog& d) { run(d); });
    }
    ~ModalScript() {
        setModalRunner(nullptr);
        if (!m_steps.empty())
            ADD_FAILURE() << m_steps.size() << " scripted dialog(s) never ran";
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& then(Step step) {
        m_steps.push_back(std::move(step));
        return *this;
    }
    const QStringList& dialogsRun() const { return m_names; }

private:
    void run(QDialog& dialog) {
        m_names << dialog.objectName();
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
            return;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        dialog.show();
        step(dialog);
        dialog.hide();
    }

    std::deque<Step> m_steps;
    QStringList m_names;
};

template <class T> T* control(QWidget& dialog, const char* number) {
    T* c = dialog.findChild<T*>(QString::fromLatin1(number));
    EXPECT_NE(c, nullptr) << "no control " << number << " in " << dialog.objectName().toStdString();
    return c;
}
inline void setEditText(QWidget& dialog, const char* number, const QString& text) {
    if (auto* e = control<QLineEdit>(dialog, number))
        e->setText(text);
}
inline void chooseItem(QWidget& dialog, const char* number, const QString& text) {
    if (auto* c = control<QComboBox>(dialog, number)) {
        const int i = c->findText(text);
        EXPECT_GE(i, 0) << "no item " << text.toStdString();
        c->setCurrentIndex(i);
    }
}
inline void press(QWidget& dialog, const char* number) {
    if (auto* b = control<QPushButton>(dialog, number))
        b->click();
}
// The control that holds (or would hold) the keyboard focus in the dialog.
inline QString focusedControl(QWidget& dialog) {
    QWidget* w = dialog.focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace katalox::test
