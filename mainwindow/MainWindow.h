#pragma once

#include "mainwindow/CommandDispatcher.h"
#include "mainwindow/CommandHost.h"
#include "mainwindow/Commands.h"
#include "mainwindow/TextResources.h"

#include "storage/FileSystem.h"

#include "core/Library.h"
#include "core/SortedTextCollection.h"
#include "core/Status.h"
#include "core/WorkRecord.h"
#include "storage/LibraryLock.h"

#include <QMainWindow>

#include <array>
#include <map>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QScrollBar;

namespace katalox {

class ClientArea;
class FieldEdit;
class MultiLineEdit;
class PrinterObject;
class Toolbar;

// The data exchanged with the shelf combobox 914: the names of all shelves
// (none until a library is created or opened; dialogs may share the list) and
// the selected name (up to 30 characters, Windows-1252).
struct ShelfChoice {
    std::shared_ptr<SortedTextCollection> names;
    std::string selection;
};

// The catalogue's main window "BUCHWART  V 2.2": the fields of the current
// work at fixed pixel positions, the library-name and Signatur boxes, the shelf
// combobox, the browse scroll bar, the status line and the menu MENU_1.
//
// It owns the state of the open library and hands it to the command handlers
// as their CommandHost. Menu items, keys and toolbar buttons send their command
// number to commands(), the one dispatcher, which runs the handler the command
// table names (CommandTable.cpp); the handlers refresh the window with
// showWork, showStatus and updateCommands.
class MainWindow : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- the open library ---------------------------------------------------
    QWidget* ownerWidget() override { return this; }
    Library& library() override { return m_library; }
    const Library& library() const { return m_library; }
    FileSystem& fileSystem() override { return *m_fileSystem; }
    LibraryLock& libraryLock() override { return m_libraryLock; }
    // Tests put a file system with faults in.
    void setFileSystem(std::unique_ptr<FileSystem> files) { m_fileSystem = std::move(files); }
    // The main window's copy of the current work; its Signatur is the call
    // number in the Signatur box.
    WorkRecord& currentWork() override { return m_work; }
    // The shelf-name list (shared with dialogs) and the selection.
    ShelfChoice& shelfChoice() { return m_shelfChoice; }
    SortedTextCollection& shelfNames() override;
    void setShelfNames(std::unique_ptr<SortedTextCollection> names) override;
    std::string& shelfSelection() override { return m_shelfChoice.selection; }
    // Call numbers issued since the last label printing.
    SortedTextCollection& newSignatures() override { return m_newSignatures; }
    void resetNewSignatures() override { m_newSignatures = SortedTextCollection(); }
    bool modified() const override { return m_modified; }
    void setModified(bool modified) override { m_modified = modified; }
    QString worksFileName() const override { return m_worksFileName; }
    QString& lastLibraryFolder() override { return m_lastLibraryFolder; }
    QString shelvesFileName() const override { return m_shelvesFileName; }
    // Sets both names and redraws the library name.
    void setFileNames(const QString& worksFile, const QString& shelvesFile) override;

    // --- display ----------------------------------------------------------------
    // Writes the current work into the 13 field edits and the Signatur box,
    // then fillShelfField.
    void showWork() override;
    // Reads the 13 field edits into the current work (Signatur unchanged).
    void readWork() override;
    // Refills the shelf-name list from the shelf list and the combobox from it,
    // selecting the shelf of the current work's call number (or the first).
    void fillShelfField() override;
    // Draws the status line with the text of the status code (0: none), moves
    // the scroll bar to the current position and redraws both boxes.
    void showStatus(int code);
    void showStatus(Status status) override { showStatus(statusCode(status)); }
    // Enables or grays the commands by the numbers of shelves and works, sets
    // the scroll bar's range and asks for a full repaint (no status text).
    void updateCommands() override;
    // The shelf name selected in the combobox, up to 30 characters.
    std::string selectedShelfName() override;
    // Moves the keyboard focus to a control (900, ...).
    void focusControl(int id) override;
    // Command 107 and the system menu's Close: the close check decides.
    void closeWindow() override { close(); }

    QWidget* controlWidget(int id) const;
    FieldEdit* fieldEdit(int id) const;
    MultiLineEdit* remarkEdit() const { return m_remark; }
    QComboBox* shelfCombo() const { return m_shelfCombo; }
    QScrollBar* browseScrollBar() const { return m_scrollBar; }
    QWidget* clientArea() const;
    // The first (row, "Toolbar_1") and second (column, "Toolbar_2") toolbar.
    Toolbar* toolbar(int index) const { return m_toolbars.at(static_cast<std::size_t>(index)); }
    // Lets the toolbars place themselves in the client area, the row first.
    void placeToolbars(const QRect& clientRect);

    // The painted texts as shown; each is also the name of an accessible object.
    QString positionText() const;
    QString statusText() const { return m_statusText; }
    QString libraryNameText() const;
    QString signaturText() const;
    // Status line, library-name box and Signatur box are repainted.
    void refreshPaintedTexts();

    // --- commands -----------------------------------------------------------------
    // The dispatcher of the command numbers: a toolbar button sends its number
    // with commands().execute(number), learns its state from isEnabled and
    // follows it with addStateListener, as the menu items do.
    CommandDispatcher& commands() { return *m_commands; }
    const CommandDispatcher& commands() const { return *m_commands; }
    QAction* commandAction(int command) const;
    // The printer object for printer selection, made from the default printer.
    PrinterObject& printer() { return *m_printer; }

    // Opens a works file as "Bibliothek &Öffnen" does once the file is chosen:
    // the program's start argument (the desktop passes a .KXB file so).
    void openLibraryFile(const QString& worksFile);

signals:
    // The toolbar layout request, sent whenever the client area is painted,
    // with its rectangle; the toolbars place themselves by it.
    void layoutRequested(const QRect& clientRect);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ClientArea;

    void buildMenu();
    void buildControls(QWidget* client);
    void buildToolbars(QWidget* client);
    // The icon's sizes besides ICON1, added after the first paint.
    void addIconSizes();
    void installKeys();
    void scrollBarMoved();
    void moveThumbToCurrentWork();
    void updateAccessibleTexts();

    Library m_library;
    std::unique_ptr<FileSystem> m_fileSystem = std::make_unique<PosixFileSystem>();
    // The open library's lock, released before the file system goes.
    LibraryLock m_libraryLock;
    WorkRecord m_work{};
    ShelfChoice m_shelfChoice;
    SortedTextCollection m_newSignatures;
    bool m_modified = false;
    QString m_worksFileName;
    QString m_lastLibraryFolder;
    QString m_shelvesFileName;

    StringTable m_strings;
    QString m_statusText;
    std::unique_ptr<PrinterObject> m_printer;
    std::unique_ptr<CommandDispatcher> m_commands;
    std::array<Toolbar*, 2> m_toolbars{}; // children of the client area

    ClientArea* m_client = nullptr;
    bool m_iconSizesAdded = false;
    std::map<int, FieldEdit*> m_fields;
    MultiLineEdit* m_remark = nullptr;
    QComboBox* m_shelfCombo = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QLabel* m_positionObject = nullptr;
    QLabel* m_statusObject = nullptr;
    QLabel* m_libraryNameObject = nullptr;
    QLabel* m_signaturObject = nullptr;

    std::map<int, QAction*> m_actions;
};

} // namespace katalox
