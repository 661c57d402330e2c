/*
 * Stands in for the main window behind the command code: each CommandHost call reads or writes a
 * plain public member, so a test sets state before a command and inspects it afterwards. The field
 * edits are the WorkRecord `fields`. readWork copies them into currentRecord through
 * readFieldTexts, and showWork copies currentRecord back and picks the shelf into `combo` through
 * chooseShelf. Calls that would change the screen only count or record, as in showWorkCalls,
 * statuses and focus. Files go to an in-memory file system unless a test points `files` elsewhere.
 */
#pragma once

#include "mainwindow/CommandHost.h"
#include "mainwindow/WorkForm.h"
#include "storage/LibraryLock.h"
#include "tests/support/MemoryFileSystem.h"

#include <string>
#include <vector>

namespace katalox::testing {

// The main window's state with plain members and its display routines reduced
// to what the commands can observe: `fields` are the field edits, `combo` the
// shelf combobox's selected text. Reading the fields and choosing the shelf go
// through the main window's own routines (WorkForm.h).
class FakeHost : public CommandHost {
public:
    // Both records are cleared at construction, so the current work and the edits start empty.
    FakeHost() {
        currentRecord.clear();
        fields.clear();
    }

    QWidget* ownerWidget() override { return owner; }
    Library& library() override { return lib; }
    FileSystem& fileSystem() override { return *files; }
    LibraryLock& libraryLock() override { return lock; }
    WorkRecord& currentWork() override { return currentRecord; }
    bool modified() const override { return modifiedFlag; }
    void setModified(bool m) override { modifiedFlag = m; }
    QString worksFileName() const override { return QString::fromStdString(works); }
    QString shelvesFileName() const override { return QString::fromStdString(shelves); }
    QString lastFolder;
    // The paths are kept as std::string and turned back into QString on each read, so the getters
    // return what was set.
    void setFileNames(const QString& w, const QString& s) override {
        works = w.toStdString();
        shelves = s.toStdString();
    }
    QString& lastLibraryFolder() override { return lastFolder; }
    // names and newSigs are created together with the host, so these references are usable before
    // any setShelfNames or resetNewSignatures call.
    SortedTextCollection& shelfNames() override { return *names; }
    void setShelfNames(std::unique_ptr<SortedTextCollection> n) override { names = std::move(n); }
    std::string& shelfSelection() override { return selection; }
    std::string selectedShelfName() override { return combo; }
    SortedTextCollection& newSignatures() override { return *newSigs; }
    void resetNewSignatures() override { newSigs = std::make_unique<SortedTextCollection>(); }

    // Reads the edits the way the main window does, through readFieldTexts, with `fields` giving
    // the text for each layout field.
    void readWork() override {
        readFieldTexts(currentRecord, [this](const layout::Field& f) {
            return std::string(fieldText(fields, f.field));
        });
    }
    void showWork() override {
        ++showWorkCalls;
        fields = currentRecord;
        fillShelfField();
    }
    void fillShelfField() override {
        // chooseShelf leaves its choice in selection; combo copies it as the text the shelf
        // combobox would show.
        chooseShelf(lib.shelves, currentRecord, *names, selection);
        combo = selection;
    }
    void showStatus(Status s) override { statuses.push_back(s); }
    void updateCommands() override { ++updateCommandsCalls; }
    void focusControl(int id) override { focus = id; }
    void closeWindow() override { ++closeWindowCalls; }

    // Types a work into the field edits.
    void type(std::string_view autoren, std::string_view titel, std::string_view jahr,
              std::string_view ort, std::string_view verlag) {
        setField(fields, WorkField::Autoren, autoren);
        setField(fields, WorkField::Titel, titel);
        setField(fields, WorkField::Jahr, jahr);
        setField(fields, WorkField::Ort, ort);
        setField(fields, WorkField::Verlag, verlag);
    }
    // Before any status is shown, Ok is reported.
    Status lastStatus() const { return statuses.empty() ? Status::Ok : statuses.back(); }

    QWidget* owner = nullptr;
    Library lib;
    MemoryFileSystem memory;
    FileSystem* files = &memory;
    WorkRecord currentRecord;
    WorkRecord fields;
    bool modifiedFlag = false;
    std::string works, shelves;
    std::unique_ptr<SortedTextCollection> names = std::make_unique<SortedTextCollection>();
    std::string selection;
    std::string combo;
    std::unique_ptr<SortedTextCollection> newSigs = std::make_unique<SortedTextCollection>();
    std::vector<Status> statuses;
    int showWorkCalls = 0;
    int updateCommandsCalls = 0;
    int closeWindowCalls = 0;
    int focus = 0;
    LibraryLock lock; // declared last: released before the file systems go
};

} // namespace katalox::testing
