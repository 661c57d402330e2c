/*
 * Replaces the program's message boxes in tests with a queue of expected boxes. The constructor
 * installs respond as the message responder, expect and its shorthands append Box entries, and
 * each box the program shows pops the front entry, is compared with it field by field and gets
 * that entry's scripted answer. The destructor sets the responder to null, not back to an earlier
 * one, and reports every entry still queued.
 */
#pragma once

#include "MessageBox.h"

#include <gtest/gtest.h>

#include <QString>

#include <deque>

namespace katalox::test {

// Stands in for the user at message boxes: each expected box is checked for
// its exact text, caption, icon and buttons and answered as scripted. A box
// nobody expected fails the test, and so does an expected box that never came.
class ScriptedMessages {
public:
    // One expected box: the four fields compared against the request, and the answer respond hands
    // back for it.
    struct Box {
        QString text;
        QString caption;
        MessageIcon icon;
        MessageButtons buttons;
        MessageAnswer answer;
    };

    ScriptedMessages() {
        setMessageResponder([this](const MessageRequest& r) { return respond(r); });
    }
    ~ScriptedMessages() {
        // Cleared before the leftover check because the installed lambda captures this; a box
        // shown after this object is gone must not reach it.
        setMessageResponder(nullptr);
        for (const Box& box : m_expected)
            ADD_FAILURE() << "message box never shown: " << box.text.toStdString();
    }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    ScriptedMessages& expect(QString text, QString caption, MessageIcon icon,
                             MessageButtons buttons, MessageAnswer answer) {
        m_expected.push_back({std::move(text), std::move(caption), icon, buttons, answer});
        return *this;
    }
    // Stop and information boxes offer only Ok and are answered Ok, under the default caption
    // unless another is given.
    ScriptedMessages& expectStop(QString text, QString caption = QStringLiteral("ACHTUNG")) {
        return expect(std::move(text), std::move(caption), MessageIcon::Stop, MessageButtons::Ok,
                      MessageAnswer::Ok);
    }
    ScriptedMessages& expectInfo(QString text, QString caption = QStringLiteral("ACHTUNG")) {
        return expect(std::move(text), std::move(caption), MessageIcon::Information,
                      MessageButtons::Ok, MessageAnswer::Ok);
    }
    ScriptedMessages& expectQuestion(QString text, QString caption, MessageAnswer answer,
                                     MessageButtons buttons = MessageButtons::YesNo) {
        return expect(std::move(text), std::move(caption), MessageIcon::Question, buttons, answer);
    }

    // Owners of the boxes shown so far, in order.
    const std::vector<QWidget*>& owners() const { return m_owners; }
    bool allShown() const { return m_expected.empty(); }

private:
    MessageAnswer respond(const MessageRequest& r) {
        m_owners.push_back(r.owner);
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected message box: [" << r.caption.toStdString() << "] "
                          << r.text.toStdString();
            // An unexpected box still needs an answer for the code under test to go on: Ok for an
            // Ok-only box, Cancel for any other set of buttons.
            return r.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
        }
        // Popped before the checks, so a box that differs still uses up its entry and later boxes
        // are matched against later entries instead of all failing.
        const Box box = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(r.text.toStdString(), box.text.toStdString());
        EXPECT_EQ(r.caption.toStdString(), box.caption.toStdString());
        EXPECT_EQ(r.icon, box.icon) << r.text.toStdString();
        EXPECT_EQ(r.buttons, box.buttons) << r.text.toStdString();
        return box.answer;
    }

    std::deque<Box> m_expected;
    std::vector<QWidget*> m_owners;
};

} // namespace katalox::test
