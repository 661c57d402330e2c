// Pasting into a field by every route a user has: the keys, the context menu,
// the middle mouse button (where the window system has a selection) and drag
// and drop. Built twice: offscreen, and under Xvfb where X11 has a selection.

#include "platform/FieldEdit.h"
#include "tests/support/ScriptedSeams.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace katalox;
using katalox::testing::pressKey;
using katalox::testing::typeInto;

namespace {

// The ways a text can be pasted into a field.
enum class Route { CtrlV, ShiftInsert, ContextMenu, MiddleClick, Drop };

const char* routeName(Route route) {
    switch (route) {
    case Route::CtrlV:
        return "Ctrl+V";
    case Route::ShiftInsert:
        return "Shift+Insert";
    case Route::ContextMenu:
        return "context menu";
    case Route::MiddleClick:
        return "middle click";
    case Route::Drop:
        return "drag and drop";
    }
    return "";
}

// Pastes text at the end of the field's text by the given route.
void pasteInto(FieldEdit& edit, Route route, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    edit.end(false);
    const QPoint end(edit.width() - 2, edit.height() / 2);
    switch (route) {
    case Route::CtrlV:
        clipboard->setText(text);
        pressKey(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ShiftInsert:
        clipboard->setText(text);
        pressKey(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Route::ContextMenu: {
        clipboard->setText(text);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, end, edit.mapToGlobal(end));
        QApplication::sendEvent(&edit, &menuEvent);
        auto* menu = edit.findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                paste = action;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        delete menu;
        break;
    }
    case Route::MiddleClick: {
        clipboard->setText(text, QClipboard::Selection);
        const QPointF global = edit.mapToGlobal(QPointF(end));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(end), global, Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(end), global, Qt::MiddleButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &release);
        break;
    }
    case Route::Drop: {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &drop);
        break;
    }
    }
}

} // namespace

// A paste keeps what the field's set refuses (the check on leaving reports it)
// and takes out only the field separator; it stops at the field's length.
// Into a picture field a paste goes as the picture takes it, or not at all.
TEST(FieldEdit, EveryPasteRouteFollowsThePasteRule) {
    struct Case {
        CharSet set;
        const char* picture; // instead of the set
        int maxLength;
        QString before;
        QString pasted;
        QString shown;
        bool invalid; // the check on leaving reports "Invalid character in input"
    };
    const QString x50(50, QLatin1Char('x'));
    const CharSet letters = CharSet::letterSet();
    const CharSet digits = CharSet::digitSet();
    const CharSet any = CharSet::anyText();
    const Case cases[] = {
        {letters, nullptr, 59, QString(), QStringLiteral("Groß 1999 Müller"),
         QStringLiteral("Groß 1999 Müller"), true},
        {letters, nullptr, 59, QStringLiteral("Go"), QStringLiteral("e\x08the"),
         QStringLiteral("Goethe"), false},
        {letters, nullptr, 59, QString(), QStringLiteral("O\u2019Brien"),
         QStringLiteral("O\u2019Brien"), true},
        {digits, nullptr, 4, QStringLiteral("19"), QStringLiteral("8a5"), QStringLiteral("198a"),
         true},
        {digits, nullptr, 4, QStringLiteral("1"), QStringLiteral("98512"), QStringLiteral("1985"),
         false},
        {any, nullptr, 59, QStringLiteral("Faust"), QStringLiteral(" I\x08I – 2€"),
         QStringLiteral("Faust II – 2€"), false},
        {any, nullptr, 59, QStringLiteral("Faust"), QStringLiteral("\u4E00"),
         QStringLiteral("Faust\u4E00"), true},
        {any, nullptr, 59, x50,
         QStringLiteral("\x08"
                        "abcdefghijkl"),
         x50 + QStringLiteral("abcdefghi"), false},
        {any, "&&-####", 9, QString(), QStringLiteral("ro12"), QStringLiteral("RO-12"), false},
        {any, "&&-####", 9, QStringLiteral("RO-1"), QStringLiteral("2x"), QStringLiteral("RO-1"),
         false},
    };
    const Route routes[] = {Route::CtrlV, Route::ShiftInsert, Route::ContextMenu,
                            Route::MiddleClick, Route::Drop};
    const QString invalid = QStringLiteral("Invalid character in input");
    for (const Route route : routes) {
        for (const Case& c : cases) {
            const std::string what = std::string(routeName(route)) + ": " + c.before.toStdString() +
                                     " + " + c.pasted.toStdString();
            FieldEdit edit;
            if (c.picture != nullptr)
                edit.setPicture(QString::fromLatin1(c.picture));
            else
                edit.setCharSet(c.set);
            edit.setMaxLength(c.maxLength);
            edit.resize(600, 24); // the whole text in view: a drop at the end goes there
            typeInto(&edit, c.before);
            ASSERT_EQ(edit.text(), c.before) << what;
            pasteInto(edit, route, c.pasted);
            if (route == Route::MiddleClick && !QGuiApplication::clipboard()->supportsSelection()) {
                // A window system without a selection has nothing to paste.
                EXPECT_EQ(edit.text(), c.before) << what;
                continue;
            }
            EXPECT_EQ(edit.text(), c.shown) << what;
            EXPECT_EQ(edit.ruleMessage(), c.invalid ? invalid : QString()) << what;
            // Typing after the paste still follows the rule.
            if (c.set == letters && c.picture == nullptr && edit.text().size() < c.maxLength) {
                typeInto(&edit, QStringLiteral("7z"));
                EXPECT_EQ(edit.text(), c.shown + QStringLiteral("z")) << what;
            }
        }
    }
}
