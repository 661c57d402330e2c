#pragma once

// The catalogue's dialog seams scripted: the generic ones and the file
// dialogs (open, save as), under the same rules.

#include "platform/FileDialogs.h"
#include "tests/support/ScriptedWidgetSeams.h"

#include <QString>

#include <deque>
#include <optional>

namespace katalox::testing {

// Installs responders that fail the test on any call of a seam.
void installStrictSeams();

class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next file dialog must be an open dialog ("Datei öffnen") with this
    // initial mask or name; it answers path, or Cancel for nothing.
    ScriptedFileDialogs& expectOpen(const QString& initialSpec, std::optional<QString> path);
    // ... a save-as dialog ("Speichern unter") proposing initialName.
    ScriptedFileDialogs& expectSaveAs(const QString& initialName, std::optional<QString> path);
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        FileDialogRequest request;
        std::optional<QString> answer;
    };
    std::deque<Expected> m_expected;
};

} // namespace katalox::testing
