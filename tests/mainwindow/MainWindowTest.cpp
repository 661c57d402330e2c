/*
 * Tests for MainWindow. They cover its starting state and the shared libraries and image plugins
 * it leaves unloaded until printing or printer setup first needs them. They also check the menu
 * bar and its accessibility, the pixel places, tab order and character limits of the edits, and
 * the round trip of a WorkRecord between the record and the edits. The rest covers shelf
 * selection, command enabling, the close check and the browse keys. Each test builds its own
 * window and reads results back through the window's accessors. Tests that need data first hand
 * the window a library through giveLibrary.
 */
#include "tests/mainwindow/TestLibrary.h"

#include "platform/CupsLibrary.h"
#include "platform/FieldEdit.h"
#include "platform/MultiLineEdit.h"
#include "platform/PrintSupport.h"
#include "tests/mainwindow/MessageScript.h"
#include "tests/support/ScriptedSeams.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace katalox;
using namespace katalox::testing;

namespace {

// The menu as the window shows it: "popup" lines, "id text on|off" items and
// "-" for separators.
QStringList menuLines(QMenuBar* bar) {
    // Builds the lines in bar order, first each popup's title line and then one line per action of
    // that popup.
    QStringList lines;
    // The title line carries the popup's title followed by `where`, which is empty or " (right)".
    // A separator becomes "-". Any other action becomes object name, text and its enabled state.
    auto addMenu = [&lines](QMenu* menu, const QString& where) {
        lines << QStringLiteral("popup %1%2").arg(menu->title(), where);
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                lines << QStringLiteral("-");
            else
                lines << QStringLiteral("%1 %2 %3")
                             .arg(a->objectName(), a->text(),
                                  a->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
        }
    };
    // Popups after a separator stand at the right end of the bar.
    QString where;
    // `where` stays empty until a separator on the bar itself is met, and every popup after it is
    // tagged. In the menu test only "&Hilfe" follows the bar's separator, so it alone reads "popup
    // &Hilfe (right)".
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            where = QStringLiteral(" (right)");
        else
            addMenu(a->menu(), where);
    }
    return lines;
}

// Gives the child's rectangle in client-area coordinates, so the expected geometries do not depend
// on the menu bar or the frame above the client area.
QRect mapped(const MainWindow& w, const QWidget* child) {
    return QRect(child->mapTo(w.clientArea(), QPoint(0, 0)), child->size());
}

} // namespace

// Checks the state of a window that was constructed but never shown and holds no library.
TEST(MainWindow, StartsAsTheEmptyCatalogueForm) {
    MainWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("BUCHWART  V 2.2"));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_EQ(w.size(), QSize(640, 480));
    EXPECT_GE(w.clientArea()->minimumWidth(), 630);
    EXPECT_GE(w.clientArea()->minimumHeight(), 430);
    // The window background is the gray 192,192,192 set through the palette.
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(192, 192, 192));

    // The position text keeps its trailing spaces, and later tests expect the same "Werk: n / m
    // " form.
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 0 / 0   "));
    EXPECT_EQ(w.statusText(), QString());
    EXPECT_EQ(w.libraryNameText(), QString());
    EXPECT_EQ(w.signaturText(), QString());
    EXPECT_EQ(w.browseScrollBar()->minimum(), 0);
    EXPECT_EQ(w.browseScrollBar()->maximum(), 0);
    EXPECT_FALSE(w.modified());
    EXPECT_TRUE(w.worksFileName().isEmpty());
    EXPECT_TRUE(w.shelvesFileName().isEmpty());
    EXPECT_FALSE(w.library().catalogue.exists());
    EXPECT_FALSE(w.library().shelves.exists());
    EXPECT_EQ(w.newSignatures().count(), 0);
    // The new-signature list starts empty with room for 10 entries and a growth of 5.
    EXPECT_EQ(w.newSignatures().capacity(), 10);
    EXPECT_EQ(w.newSignatures().growth(), 5);
    // A cleared default WorkRecord is the empty reference, and the window's current work must
    // equal it field for field.
    WorkRecord zero;
    zero.clear();
    EXPECT_TRUE(w.currentWork() == zero);
    // In the Start state "Anlegen" is grayed, which the dispatcher test relies on.
    EXPECT_EQ(w.commands().state(), CommandState::Start);
}

namespace {

// Whether a file whose path holds `part` is mapped into the process.
bool mapped(const char* part) {
    // Reads the Linux map of the process's mapped regions line by line, and any line whose path
    // contains `part` counts. If the file cannot be opened, the first getline fails and the result
    // is false.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Matching "libcups.so" also matches versioned names such as libcups.so.2, because the check is a
// substring test.
bool cupsLoaded() {
    return mapped("libcups.so");
}

} // namespace

// Starting the window does not load the printing system; the first printout
// or printer setup loads it. (Each test runs in a process of its own.)
TEST(MainWindow, StartsWithoutLoadingThePrintingSystem) {
    // This guard must hold first. If the library were already mapped, for instance through
    // linking, the later "not loaded" checks would prove nothing.
    ASSERT_FALSE(cupsLoaded()) << "the program links CUPS";
    {
        // The window is destroyed at the end of this block, so the mapping checked afterwards
        // comes from the cupsLibrary() call alone.
        MainWindow w;
        w.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(cupsLoaded());
    }
    // The first call to cupsLibrary() loads the library, and after it libcups is mapped.
    ASSERT_NE(cupsLibrary(), nullptr);
    EXPECT_TRUE(cupsLoaded());
}

// Nor Qt's print support: it comes with the print-support module, which the
// first printout or printer setup loads from beside the program.
TEST(MainWindow, StartsWithoutQtsPrintSupport) {
    // Same pattern as the CUPS test, here for Qt's print-support module.
    ASSERT_FALSE(mapped("libQt6PrintSupport")) << "the program links Qt's print support";
    {
        MainWindow w;
        w.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(mapped("libQt6PrintSupport"));
        // Neither the program's own print module nor Qt's library may be mapped while the window
        // is merely shown.
        EXPECT_FALSE(mapped("/katalox-print.so"));
    }
    // printSupport() maps the program's katalox-print.so, and through it Qt's print-support
    // library.
    ASSERT_NE(printSupport(), nullptr);
    EXPECT_TRUE(mapped("/katalox-print.so"));
    EXPECT_TRUE(mapped("libQt6PrintSupport"));
}

// The window's pictures are read without the image-format plugins (JPEG,
// SVG and so on), which the start would otherwise load: its icon as PNG, the
// menu bar's arrow for items that do not fit when it is first shown.
TEST(MainWindow, StartsWithoutLoadingImageFormatPlugins) {
    // Any mapped path under an imageformats directory means some image-format plugin was loaded.
    ASSERT_FALSE(mapped("/imageformats/"));
    MainWindow w;
    w.show();
    QCoreApplication::processEvents();
    // Showing the window and processing its events must not have loaded any image-format plugin.
    EXPECT_FALSE(mapped("/imageformats/"));
    // The extension arrow is requested only after the plugin check. It must still yield a real
    // 16x16 picture.
    const QIcon arrow =
        w.style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &w);
    EXPECT_FALSE(arrow.pixmap(QSize(16, 16)).isNull());
}

// Compares the whole menu as text. In the start state only five items are on: Neue Bibliothek,
// Öffnen, Drucker installieren, Über Programm and Beenden.
TEST(MainWindow, MenuHoldsEveryItemOfMenu1) {
    MainWindow w;
    EXPECT_EQ(w.menuBar()->objectName(), QStringLiteral("MENU_1"));
    const QStringList expected = {
        QStringLiteral("popup &Datei"),
        QStringLiteral("101 &Neue Bibliothek on"),
        QStringLiteral("102 Bibliothek &Öffnen on"),
        QStringLiteral("103 Bibliothek &Speichern off"),
        QStringLiteral("-"),
        QStringLiteral("104 &Drucken off"),
        QStringLiteral("108 Drucker installieren on"),
        QStringLiteral("-"),
        QStringLiteral("105 &Listen off"),
        QStringLiteral("-"),
        QStringLiteral("106 &Über Programm ... on"),
        QStringLiteral("-"),
        QStringLiteral("107 &Beenden on"),
        QStringLiteral("popup &Werk"),
        QStringLiteral("201 &Anlegen off"),
        QStringLiteral("202 &Einfügen off"),
        QStringLiteral("203 &Löschen off"),
        QStringLiteral("204 &Suchen off"),
        QStringLiteral("popup &Regal"),
        QStringLiteral("401 &Einrichten off"),
        QStringLiteral("402 &Abbauen off"),
        QStringLiteral("403 &Umbenennen off"),
        QStringLiteral("popup &Blättern"),
        QStringLiteral("301 &Vorwärts off"),
        QStringLiteral("302 &Zurück off"),
        QStringLiteral("-"),
        QStringLiteral("303 &Gehe zu Werk ... off"),
        QStringLiteral("-"),
        QStringLiteral("304 &Erstes Werk off"),
        QStringLiteral("305 &Letztes Werk off"),
        QStringLiteral("popup &Hilfe (right)"),
        QStringLiteral("409 &Hilfe off"),
    };
    EXPECT_EQ(menuLines(w.menuBar()), expected);
    // Beenden carries Alt+F4 as its shortcut, the same key the close test sends to an edit.
    EXPECT_EQ(w.commandAction(command::Beenden)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
}

TEST(MainWindow, HilfeStandsAtTheRightEndAndTheKeysAndScreenReadersReachIt) {
    MainWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    QMenuBar* bar = w.menuBar();
    // Hilfe is the bar's last action, the one after the bar's separator.
    QAction* hilfe = bar->actions().constLast();
    ASSERT_NE(hilfe->menu(), nullptr);
    EXPECT_EQ(hilfe->text(), QStringLiteral("&Hilfe"));
    // Right end: its item ends near the bar's right edge, far from the others.
    const QRect blaettern = bar->actionGeometry(bar->actions().at(3));
    const QRect hilfeRect = bar->actionGeometry(hilfe);
    EXPECT_GT(hilfeRect.left(), blaettern.right() + 200);
    EXPECT_GE(hilfeRect.right(), bar->width() - 20);

    // The Right arrow goes from "&Blättern" to "&Hilfe", then round to "&Datei".
    bar->setActiveAction(bar->actions().at(3));
    // The popup is taken before the key press so that the check afterwards confirms Hilfe's own
    // popup was opened.
    QMenu* shown = hilfe->menu();
    // Right moves to Hilfe and opens its popup even though that popup's only item is disabled.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), hilfe);
    EXPECT_EQ(QApplication::activePopupWidget(), shown);
    EXPECT_FALSE(shown->actions().constFirst()->isEnabled()); // the item stays grayed
    // From the last item, Right wraps round to the first popup, Datei.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), bar->actions().constFirst());
    // The first Escape closes the open popup. The second leaves the menu bar so that no popup
    // stays active for later code.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);

    // The menu bar's accessible children hold all five popups by name.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(a, nullptr);
    QStringList names;
    // Only children with the MenuItem role count, so the bar's separator adds no name. The names
    // come without the '&' mnemonic marker.
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        if (child->role() == QAccessible::MenuItem)
            names << child->text(QAccessible::Name);
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Datei"), QStringLiteral("Werk"), QStringLiteral("Regal"),
                           QStringLiteral("Blättern"), QStringLiteral("Hilfe")}));
}

// The accessible name omits the '&', and the accelerator text is the Alt+F4 shortcut as the
// platform writes it, not the mnemonic key.
TEST(MainWindow, BeendenIsReadWithoutItsKeyWhichShowsAsItsShortcut) {
    MainWindow w;
    QMenu* datei = w.menuBar()->actions().constFirst()->menu();
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(datei);
    ASSERT_NE(menu, nullptr);
    QAccessibleInterface* beenden = nullptr;
    // Matches by the name without '&'. If several children matched, the last one would be kept.
    for (int i = 0; i < menu->childCount(); ++i) {
        if (menu->child(i)->text(QAccessible::Name) == QStringLiteral("Beenden"))
            beenden = menu->child(i);
    }
    ASSERT_NE(beenden, nullptr);
    EXPECT_EQ(beenden->text(QAccessible::Accelerator),
              QKeySequence(Qt::ALT | Qt::Key_F4).toString(QKeySequence::NativeText));
}

// The table's row order is the expected tab order. Each row gives the control id, which is also
// its object name, its rectangle in client-area coordinates, its accessible name and its character
// limit.
TEST(MainWindow, ControlsSitAtTheirPixelsInTabOrder) {
    struct Expected {
        int id;
        QRect geometry;
        QString accessibleName;
        // A limit of 0 marks controls whose limit is not checked, the shelf combo and 913. Only
        // QLineEdits and 912 have their limit compared.
        int limit;
    };
    const Expected controls[] = {
        {900, {180, 100, 440, 25}, QStringLiteral("Autoren:"), 59},
        {901, {180, 130, 440, 25}, QStringLiteral("Titel:"), 59},
        {902, {180, 160, 310, 25}, QStringLiteral("Herausgeber:"), 59},
        {904, {575, 160, 45, 25}, QStringLiteral("Jahr:"), 4},
        {903, {180, 190, 310, 25}, QStringLiteral("Ort:"), 59},
        {906, {575, 190, 45, 25}, QStringLiteral("Auflage:"), 4},
        {905, {180, 220, 310, 25}, QStringLiteral("Verlag:"), 59},
        {908, {575, 220, 45, 25}, QStringLiteral("Band:"), 4},
        {909, {320, 250, 45, 25}, QStringLiteral("Heft-Nr.:"), 4},
        {911, {445, 250, 45, 25}, QStringLiteral("Jahrgang:"), 4},
        {907, {575, 250, 45, 25}, QStringLiteral("Seiten:"), 4},
        {910, {180, 310, 440, 25}, QStringLiteral("Schlagworte:"), 59},
        {912, {180, 340, 440, 60}, QStringLiteral("Bemerkung:"), 179},
        {914, {180, 280, 440, 25}, QStringLiteral("Regal:"), 0},
        {913, {350, 72, 270, 18}, QStringLiteral("Blättern"), 0},
    };
    MainWindow w;
    w.show();
    QWidget* previous = nullptr;
    for (const Expected& c : controls) {
        // Each control is found by its id written in decimal, and the window's own lookup must
        // return the same widget.
        QWidget* widget = w.findChild<QWidget*>(QString::number(c.id));
        ASSERT_NE(widget, nullptr) << c.id;
        EXPECT_EQ(widget, w.controlWidget(c.id));
        EXPECT_EQ(mapped(w, widget), c.geometry) << c.id;
        EXPECT_EQ(widget->accessibleName(), c.accessibleName) << c.id;
        // A single-line edit enforces its limit through maxLength. The remark edit keeps its own
        // limit, checked separately.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->maxLength(), c.limit) << c.id;
        }
        if (c.id == 912) {
            EXPECT_EQ(w.remarkEdit()->limit(), c.limit);
        }
        if (previous != nullptr) {
            // The next control that takes the Tab key.
            QWidget* next = previous->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            EXPECT_EQ(next, widget) << "after " << previous->objectName().toStdString();
        }
        previous = widget;
    }
    // The shelf combo only allows choosing an existing shelf, never typing a new name.
    EXPECT_FALSE(w.shelfCombo()->isEditable());
}

// Each case is filtered character by character. Autoren drops digits, Ort drops the digit but
// keeps hyphen and space, Jahr keeps only digits and stops at 4, Titel stops at 59 but keeps
// punctuation and €, and Seiten keeps only digits.
TEST(MainWindow, FieldsTakeOnlyTheirCharactersUpToTheirLimits) {
    struct Case {
        int id;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {900, QStringLiteral("Goethe7"), QStringLiteral("Goethe")},
        {903, QStringLiteral("Köln-Süd 2"), QStringLiteral("Köln-Süd ")},
        {904, QStringLiteral("19x85"), QStringLiteral("1985")},
        {904, QStringLiteral("12345"), QStringLiteral("1234")},
        {901, QString(60, QLatin1Char('T')), QString(59, QLatin1Char('T'))},
        {901, QStringLiteral("Faust: 1. Teil, 3€"), QStringLiteral("Faust: 1. Teil, 3€")},
        {910, QString(60, QLatin1Char('s')), QString(59, QLatin1Char('s'))},
        {907, QStringLiteral("a512b"), QStringLiteral("512")},
    };
    for (const Case& c : cases) {
        // A fresh window for each case, so text from an earlier case cannot add to the length.
        MainWindow w;
        typeInto(w.controlWidget(c.id), c.typed);
        EXPECT_EQ(w.fieldEdit(c.id)->text(), c.shown) << c.id << " " << c.typed.toStdString();
    }
}

// Return in the remark edit must insert a line break, not trigger a command. The run listener
// records whether any command ran.
TEST(MainWindow, BemerkungTakesEnterAsALineBreakStoredAsCrLf) {
    MainWindow w;
    w.show();
    bool commandRan = false;
    w.commands().addRunListener([&](int) { commandRan = true; });
    MultiLineEdit* remark = w.remarkEdit();
    remark->setFocus();
    QTest::keyClicks(remark, QStringLiteral("Erste Zeile"));
    QTest::keyClick(remark, Qt::Key_Return);
    QTest::keyClicks(remark, QStringLiteral("zweite"));
    EXPECT_FALSE(commandRan);
    // readWork stores the shown single "\n" as "\r\n" in the record.
    w.readWork();
    EXPECT_EQ(fieldText(w.currentWork(), WorkField::Bemerkung), "Erste Zeile\r\nzweite");
    EXPECT_EQ(remark->lineWrapMode(), QPlainTextEdit::NoWrap);

    // The limit of 179 counts the line break as two characters.
    remark->setFieldText(QString(176, QLatin1Char('x')));
    remark->moveCursor(QTextCursor::End);
    QTest::keyClick(remark, Qt::Key_Return);
    QTest::keyClicks(remark, QStringLiteral("yz"));
    EXPECT_EQ(MultiLineEdit::countedLength(remark->shownText()), 179);
    w.readWork();
    EXPECT_EQ(fieldText(w.currentWork(), WorkField::Bemerkung).size(), 179u);
}

// `r` refers to the window's own record, so setField changes what showWork shows and readWork
// overwrites it.
TEST(MainWindow, ShowWorkAndReadWorkCarryTheRecord) {
    MainWindow w;
    WorkRecord& r = w.currentWork();
    // A file may hold one character more than an edit takes.
    setField(r, WorkField::Autoren, std::string(60, 'A'));
    // The stored Titel bytes appear as the expected Unicode text. After readWork, Titel still
    // equals the copy taken before, so the conversion returns the same bytes.
    setField(r, WorkField::Titel, "Tr\xE4ume \x80 und \x84Zitat\x93");
    setField(r, WorkField::Jahr, "1899");
    setField(r, WorkField::Bemerkung, "Zeile 1\r\nZeile 2");
    setField(r, WorkField::Seiten, "312");
    setField(r, WorkField::Signatur, "RO-12");
    w.showWork();
    EXPECT_EQ(w.fieldEdit(901)->text(), QStringLiteral("Träume € und „Zitat“"));
    // The CRLF stored in Bemerkung is shown as a single "\n".
    EXPECT_EQ(w.remarkEdit()->shownText(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(w.fieldEdit(907)->text(), QStringLiteral("312"));
    EXPECT_EQ(w.signaturText(), QStringLiteral("RO-12"));

    // A copy of the record as shown, used to prove that fields left untouched come back unchanged.
    const WorkRecord before = r;
    // Only Jahr is edited. Signatur is not an edit field, so readWork leaves it as it was.
    w.fieldEdit(904)->setFieldText(QStringLiteral("1900"));
    w.readWork();
    EXPECT_EQ(fieldText(r, WorkField::Autoren), std::string(59, 'A'));
    EXPECT_EQ(fieldText(r, WorkField::Titel), fieldText(before, WorkField::Titel));
    EXPECT_EQ(fieldText(r, WorkField::Jahr), "1900");
    EXPECT_EQ(fieldText(r, WorkField::Bemerkung), "Zeile 1\r\nZeile 2");
    EXPECT_EQ(fieldText(r, WorkField::Signatur), "RO-12");
}

// Shelves are given unsorted. The combo lists them sorted by name, so Kunst is first and Romane
// last.
TEST(MainWindow, ShelfComboSelectsTheShelfOfTheCallNumber) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}, {"Kunst", "AB"}, {"Lyrik", "LY"}}, {});
    struct Case {
        const char* signatur;
        QString selected;
    };
    // The call number's code, as AB in "AB-7", picks the shelf with that code. An empty call
    // number or an unknown code selects the first name in the combo.
    const Case cases[] = {
        {"AB-7", QStringLiteral("Kunst")},
        {"LY-1", QStringLiteral("Lyrik")},
        {"", QStringLiteral("Kunst")},     // the first name
        {"ZZ-3", QStringLiteral("Kunst")}, // a code of no shelf: the first name
    };
    for (const Case& c : cases) {
        setField(w.currentWork(), WorkField::Signatur, c.signatur);
        w.showWork();
        EXPECT_EQ(w.shelfCombo()->currentText(), c.selected) << c.signatur;
        EXPECT_EQ(w.selectedShelfName(), c.selected.toStdString());
    }
    EXPECT_EQ(w.shelfCombo()->count(), 3);
    EXPECT_EQ(w.shelfCombo()->itemText(0), QStringLiteral("Kunst"));
    EXPECT_EQ(w.shelfCombo()->itemText(2), QStringLiteral("Romane"));
}

// With no shelves, showWork empties the combo but keeps the remembered selection for later.
TEST(MainWindow, ShelfSelectionSurvivesAnEmptyShelfList) {
    MainWindow w;
    giveLibrary(w, {}, {});
    w.shelfChoice().selection = "Kunst";
    w.showWork();
    EXPECT_EQ(w.shelfChoice().selection, "Kunst");
    EXPECT_EQ(w.shelfCombo()->count(), 0);
}

// Browsing past the last of three works leaves the position at 3 / 3 and sets the end-of-library
// status. Going back one clears the status.
TEST(MainWindow, PaintedTextsHaveAccessibleObjectsNamedAsShown) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(3));
    w.commands().perform(command::LetztesWerk);
    w.commands().perform(command::Vorwaerts);
    // What assistive technology reads: a static text named as shown.
    auto nameOf = [&w](const char* objectName) {
        // nameOf gives "<missing>" when no accessible interface exists, so the comparison fails
        // with a readable value instead of dereferencing null.
        auto* object = w.findChild<QLabel*>(QString::fromLatin1(objectName));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
        if (a == nullptr)
            return QStringLiteral("<missing>");
        EXPECT_EQ(a->role(), QAccessible::StaticText) << objectName;
        return a->text(QAccessible::Name);
    };
    // The Autoren edit takes its accessible name from its label text, colon included.
    QAccessibleInterface* autoren = QAccessible::queryAccessibleInterface(w.controlWidget(900));
    ASSERT_NE(autoren, nullptr);
    EXPECT_EQ(autoren->text(QAccessible::Name), QStringLiteral("Autoren:"));
    EXPECT_EQ(nameOf("Werkposition"), QStringLiteral("Werk: 3 / 3   "));
    EXPECT_EQ(nameOf("Statustext"), QStringLiteral("Bibliotheksende erreicht"));
    EXPECT_EQ(nameOf("Bibliotheksname"), QStringLiteral("KUNST.KXB"));
    EXPECT_EQ(nameOf("Signatur"), QStringLiteral("RO-3"));
    w.commands().perform(command::Zurueck);
    EXPECT_EQ(nameOf("Werkposition"), QStringLiteral("Werk: 2 / 3   "));
    EXPECT_EQ(nameOf("Statustext"), QString());
    EXPECT_EQ(nameOf("Signatur"), QStringLiteral("RO-2"));
}

// execute runs a handler only when its command is enabled. perform runs the handler regardless and
// returns whether one exists. The listener records each id whose handler ran.
TEST(MainWindow, CommandsRunTheirHandlersOnlyWhenEnabled) {
    MainWindow w;
    std::vector<int> ran;
    w.commands().addRunListener([&ran](int c) { ran.push_back(c); });
    w.commands().execute(command::Anlegen); // grayed at the start
    // If Anlegen had run, the command state would have left Start, so an unchanged state shows
    // execute skipped it.
    EXPECT_EQ(w.commands().state(), CommandState::Start) << "Anlegen would update the commands";
    w.commands().execute(command::NeueBibliothek); // enabled
    EXPECT_EQ(w.libraryNameText(), QStringLiteral("BUECHER.KXB"));
    setField(w.currentWork(), WorkField::Titel, "getippt");
    // A new library has no shelf, so Anlegen stays grayed.
    EXPECT_FALSE(w.commands().isEnabled(command::Anlegen)) << "a new library has no shelf";
    // perform runs Anlegen anyway, as another command's handler would, and Anlegen clears the
    // current work's fields.
    EXPECT_TRUE(w.commands().perform(command::Anlegen)); // performed by another command
    EXPECT_EQ(fieldText(w.currentWork(), WorkField::Titel), "");
    // Hilfe has a menu item but no handler. execute does nothing and perform returns false.
    w.commands().execute(command::Hilfe); // never a handler
    EXPECT_FALSE(w.commands().perform(command::Hilfe));
    EXPECT_EQ(ran, (std::vector<int>{command::NeueBibliothek, command::Anlegen}));
    EXPECT_TRUE(w.commands().hasHandler(command::Beenden));
    EXPECT_FALSE(w.commands().hasHandler(command::Hilfe));

    // The menu item sends its number to the same dispatcher.
    ran.clear();
    // Triggering the menu action goes through the same dispatcher and reports the action's id to
    // the listener.
    w.commandAction(command::NeueBibliothek)->trigger();
    EXPECT_EQ(ran, std::vector<int>{command::NeueBibliothek});
}

// The close check's save question, answered Abbrechen, keeps a modified
// library's window open; answered Nein, it lets the window close.
TEST(MainWindow, TheCloseCheckDecidesWhetherTheWindowCloses) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, {});
    w.setModified(true);
    w.show();
    const QString question =
        QStringLiteral("Neu erfaßte bzw. geänderte Werke in die Bibliothek KUNST.KXB speichern?");
    ScriptedMessageBoxes boxes;
    for (MessageAnswer answer :
         {MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::Cancel, MessageAnswer::No})
        expectQuestion(boxes, question, "Speichern", answer, MessageButtons::YesNoCancel);
    w.commands().execute(command::Beenden);
    EXPECT_TRUE(w.isVisible());
    // close() returns false when the check refuses. The comment on this line names the system-menu
    // and Alt+F4 paths, which close the window the same way.
    EXPECT_FALSE(w.close()); // the system menu and Alt+F4 come this way
    EXPECT_EQ(boxes.shown().size(), 2u);
    QApplication::setActiveWindow(&w);
    // Alt+F4 sent to an edit reaches the same check and shows the third question.
    QTest::keyClick(w.controlWidget(900), Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(boxes.shown().size(), 3u);
    EXPECT_TRUE(w.isVisible());
    // Answering No closes the window without the save question being asked again.
    w.commands().execute(command::Beenden);
    EXPECT_EQ(boxes.shown().size(), 4u);
    EXPECT_FALSE(w.isVisible());

    // An unmodified window without a library closes at once, and no box is scripted for it.
    MainWindow plain; // nothing to ask about: it closes
    plain.show();
    EXPECT_TRUE(plain.close());
}

// Ctrl+PageDown and Ctrl+PageUp step forward and back, and Alt+End and Alt+Home jump to the last
// and first work, from either edit.
TEST(MainWindow, BrowseKeysDoNotTakeWhatTheEditsNeed) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(4));
    w.show();
    QApplication::setActiveWindow(&w);
    w.commands().perform(command::ErstesWerk);
    QWidget* autoren = w.controlWidget(900);
    QTest::keyClick(autoren, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 2 / 4   "));
    QTest::keyClick(w.controlWidget(900), Qt::Key_End, Qt::AltModifier);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 4 / 4   "));
    QTest::keyClick(w.controlWidget(900), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 3 / 4   "));
    QTest::keyClick(w.controlWidget(912), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 1 / 4   "));

    // The keys the edits use for moving stay theirs.
    for (Qt::Key key : {Qt::Key_End, Qt::Key_PageDown})
        QTest::keyClick(w.controlWidget(900), key);
    // Plain End, plain PageDown and Ctrl+End stay with the line edit, so the position remains 1 /
    // 4.
    QTest::keyClick(w.controlWidget(900), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 1 / 4   "));
    MultiLineEdit* remark = w.remarkEdit();
    remark->setFocus();
    // The shown text is "a\nb", three characters, so Ctrl+End moves the cursor to position 3
    // instead of browsing.
    remark->setFieldText(QStringLiteral("a\r\nb"));
    QTest::keyClick(remark, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(remark->textCursor().position(), 3);
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 1 / 4   "));
}

// A new library starts empty and in the NoShelves state: saving and setting up a shelf are
// enabled, removing a shelf is not.
TEST(MainWindow, TheLibraryCommandsArePluggedIn) {
    MainWindow w;
    w.show();
    w.commands().execute(command::NeueBibliothek);
    EXPECT_EQ(w.libraryNameText(), QStringLiteral("BUECHER.KXB"));
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 0 / 0   "));
    EXPECT_EQ(w.commands().state(), CommandState::NoShelves);
    EXPECT_TRUE(w.commands().isEnabled(command::BibliothekSpeichern));
    EXPECT_TRUE(w.commands().isEnabled(command::RegalEinrichten));
    EXPECT_FALSE(w.commands().isEnabled(command::RegalAbbauen));
    // These commands must have handlers plugged into the dispatcher, whether or not they are
    // enabled now.
    for (int c : {101, 102, 103, 106, 107, 201, 202, 203, 303, 401, 402, 403})
        EXPECT_TRUE(w.commands().hasHandler(c)) << c;
}

// The window comes up with the hand-drawn ICON1; the other sizes of the icon
// theme are added once it has been painted, and reach the window system.
TEST(MainWindow, ShowsTheBookIconInEverySizeOfTheIconTheme) {
    // The reference picture comes from Qt's resource system.
    const QImage drawn(QStringLiteral(":/icons/ICON1.png"));
    ASSERT_FALSE(drawn.isNull());
    // Compares the icon's 32x32 pixmap at device pixel ratio 1 with the reference, after
    // converting to the reference's pixel format so that format alone cannot cause a mismatch.
    const auto isDrawn = [&drawn](const QIcon& icon) {
        return icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(drawn.format()) == drawn;
    };
    MainWindow w;
    // Before showing, the icon holds only the drawn 32x32 size.
    EXPECT_EQ(w.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_TRUE(isDrawn(w.windowIcon()));

    w.show();
    // The further sizes arrive after the first paint, so the test waits, within qWaitFor's default
    // timeout, until all seven are present.
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.windowIcon().availableSizes().size() == 7; }));
    ASSERT_NE(w.windowHandle(), nullptr);
    // Checks both the widget's icon and the icon handed to the native window.
    for (const QIcon& icon : {w.windowIcon(), w.windowHandle()->icon()}) {
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            const QSize wanted(size, size);
            EXPECT_EQ(icon.actualSize(wanted), wanted) << size;
            EXPECT_EQ(icon.pixmap(wanted, 1.0).size(), wanted) << size;
        }
        // At 32x32 the window keeps the hand-drawn picture, pixel for pixel.
        EXPECT_TRUE(isDrawn(icon));
    }
}

// Each text field gets "Anfang " plus 52 W, 59 characters, and Bemerkung gets 170 M. After
// showWork, every edit must show the start of its text, not the end.
TEST(MainWindow, AShownWorkShowsTheStartOfEveryFieldLongerThanItsField) {
    MainWindow w;
    w.show();
    const std::string full(59, 'W');
    WorkRecord& r = w.currentWork();
    r.clear();
    for (WorkField f : {WorkField::Autoren, WorkField::Titel, WorkField::Herausgeber,
                        WorkField::Ort, WorkField::Verlag, WorkField::Schlagworte})
        setField(r, f, "Anfang " + full.substr(7));
    setField(r, WorkField::Jahr, "1999");
    setField(r, WorkField::Bemerkung, std::string(170, 'M'));
    // The user had left the cursor at the end of a field before.
    w.fieldEdit(902)->setText(QStringLiteral("vorher"));
    w.showWork();
    // grab() forces a paint. The cursor rectangle is only meaningful after the edits have laid out
    // their text.
    w.grab(); // the edits lay their text out when painted
    for (int id : {900, 901, 902, 903, 905, 910, 904}) {
        FieldEdit* edit = w.fieldEdit(id);
        EXPECT_EQ(edit->cursorPosition(), 0) << id;
        // The text's first character stands at the left of the field.
        EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10) << id;
    }
    EXPECT_EQ(w.remarkEdit()->textCursor().position(), 0);
    // The remark edit does not wrap, so a horizontal scroll value of 0 means its first column is
    // visible.
    EXPECT_EQ(w.remarkEdit()->horizontalScrollBar()->value(), 0);
}
