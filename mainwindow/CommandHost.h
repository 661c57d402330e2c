#pragma once

#include "core/Library.h"
#include "core/SortedTextCollection.h"
#include "core/Status.h"
#include "core/WorkRecord.h"
#include "platform/Windows1252.h"

#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace katalox {

class FileSystem;
class LibraryLock;

// What the command handlers (WorkCommands, LibraryFileCommands, ShelfCommands,
// BrowseCommands, PrintCommands) need from the main window: the state of the
// open library it owns and the routines that show it. The main window
// implements it; tests implement it with plain members (FakeHost).
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // Owner of message boxes and dialogs.
    virtual QWidget* ownerWidget() = 0;
    virtual Library& library() = 0;
    virtual FileSystem& fileSystem() = 0;
    // The lock of the open library: held from opening or the first save until
    // the window closes or takes another library.
    virtual LibraryLock& libraryLock() = 0;

    virtual WorkRecord& currentWork() = 0;
    virtual bool modified() const = 0;
    virtual void setModified(bool modified) = 0;

    // Full paths (or bare names) of the works and shelves files.
    virtual QString worksFileName() const = 0;
    virtual QString shelvesFileName() const = 0;
    virtual void setFileNames(const QString& works, const QString& shelves) = 0;
    // TITLE: the works file's name without folder, in upper case
    // ("BUECHER.KXB"), as the library-name box and the messages name it.
    QString libraryTitle() const { return upperFileTitle(worksFileName()); }
    // The folder of the library opened last in this run (empty before the
    // first); the file dialogs start there while a new library is open.
    virtual QString& lastLibraryFolder() = 0;

    // The shelf choice behind the shelf combobox.
    virtual SortedTextCollection& shelfNames() = 0;
    virtual void setShelfNames(std::unique_ptr<SortedTextCollection> names) = 0;
    virtual std::string& shelfSelection() = 0;
    // The name selected in the shelf combobox now, up to 30 characters.
    virtual std::string selectedShelfName() = 0;

    // Call numbers issued since the last label printout.
    virtual SortedTextCollection& newSignatures() = 0;
    // A fresh, empty list in place of the old one.
    virtual void resetNewSignatures() = 0;

    virtual void showWork() = 0;
    virtual void readWork() = 0;
    virtual void fillShelfField() = 0;
    virtual void showStatus(Status status) = 0;
    virtual void updateCommands() = 0;
    // Moves the keyboard focus to the control with that number (900 ...).
    virtual void focusControl(int id) = 0;
    // Closes the main window; its close check may keep it open.
    virtual void closeWindow() = 0;
};

} // namespace katalox
