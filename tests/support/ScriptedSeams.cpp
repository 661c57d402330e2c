/*
 * Scripts the file dialog seam for tests. ScriptedFileDialogs installs a responder that answers
 * queued expectations in order, comparing each request with the expected one by its description.
 * On destruction it reports expectations that were never met and restores the strict responder,
 * which fails on any dialog.
 */
#include "tests/support/ScriptedSeams.h"

#include <gtest/gtest.h>

namespace katalox::testing {
namespace {

std::string describe(const FileDialogRequest& r) {
    // Only kind, caption and initial spec go into the description, so these are the only request
    // fields the scripted comparison checks.
    return std::string(r.kind == FileDialogKind::Open ? "open" : "save-as") + " dialog caption \"" +
           r.caption.toStdString() + "\" initial \"" + r.initialSpec.toStdString() + "\"";
}

void strictFileDialogs() {
    setFileDialogResponder([](const FileDialogRequest& r) -> std::optional<QString> {
        ADD_FAILURE() << "unexpected " << describe(r);
        return std::nullopt;
    });
}

} // namespace

void installStrictSeams() {
    installStrictWidgetSeams();
    strictFileDialogs();
}

// --- file dialogs -------------------------------------------------------------

ScriptedFileDialogs::ScriptedFileDialogs() {
    setFileDialogResponder([this](const FileDialogRequest& r) -> std::optional<QString> {
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected " << describe(r);
            return std::nullopt;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(describe(r), describe(e.request));
        return e.answer;
    });
}

ScriptedFileDialogs::~ScriptedFileDialogs() {
    for (const Expected& e : m_expected)
        ADD_FAILURE() << "expected but not shown: " << describe(e.request);
    // Putting back the strict responder also replaces the lambda that captured this object, which
    // is being destroyed.
    strictFileDialogs();
}

ScriptedFileDialogs& ScriptedFileDialogs::expectOpen(const QString& initialSpec,
                                                     std::optional<QString> path) {
    // The caption is fixed here, so an open dialog with any other caption fails the comparison.
    m_expected.push_back(
        {{nullptr, FileDialogKind::Open, QStringLiteral("Datei öffnen"), initialSpec, {}}, path});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::expectSaveAs(const QString& initialName,
                                                       std::optional<QString> path) {
    m_expected.push_back(
        {{nullptr, FileDialogKind::SaveAs, QStringLiteral("Speichern unter"), initialName, {}},
         path});
    return *this;
}

} // namespace katalox::testing
