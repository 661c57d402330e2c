// The toolbars: the resource reader, the layout of rows and columns, painting,
// the mouse, enabling and what assistive technology sees.

#include "toolbar/Toolbar.h"
#include "toolbar/ToolButton.h"
#include "toolbar/ToolDrawing.h"
#include "toolbar/ToolPictures.h"
#include "toolbar/ToolbarData.h"

#include "tests/support/Screenshots.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <vector>

using namespace katalox;

namespace {

// Packs each value as a two-byte word, low byte first, keeping only its low 16 bits; 601 (0x0259)
// becomes the bytes 0x59, 0x02. The tests below lay out resources as a count word followed by two
// words per entry, a picture number and then a command or gap size.
QByteArray words(const std::vector<int>& values) {
    QByteArray bytes;
    for (int v : values) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    }
    return bytes;
}

// A folder holding "ToolBarData" resources written by a test.
class ResourceFolder {
public:
    // Writes the bytes under that name and returns the folder, which Toolbar's constructor takes
    // as the place to look the name up. A file that cannot be opened fails the test but does not
    // stop it.
    QString put(const QString& name, const QByteArray& data) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return m_dir.path();
    }
    QString path() const { return m_dir.path(); }

private:
    // Removed together with every file put into it when the folder object goes, so each test's
    // resources last only as long as that test.
    QTemporaryDir m_dir;
};

// A parent the size of the main window's client area.
struct Parent {
    QWidget widget;
    Parent() {
        widget.resize(640, 455);
        widget.setAutoFillBackground(true);
    }
};

// Button rects are in the coordinates the bar lays its buttons out in; toWidget maps the centre
// into the bar widget's own coordinates, where QTest delivers mouse events.
QPoint centre(const ToolButton& b) {
    return Toolbar::toWidget(b.rect().center());
}

// Commands the bar sends, after the events have run.
std::vector<int> sent(Toolbar& bar, const std::function<void()>& action) {
    // Commands are collected by reference into this local vector, so the sink must be cleared
    // before returning; a sink left installed would write into a vector that no longer exists.
    std::vector<int> commands;
    bar.setCommandSink([&commands](int c) { commands.push_back(c); });
    action();
    // Lets commands that are sent through queued events arrive before the sink is removed.
    QApplication::processEvents();
    bar.setCommandSink({});
    return commands;
}

// Counts the paint events a widget gets while the action runs. The filter returns false, so the
// widget still paints normally.
int paintsWhile(QWidget& widget, const std::function<void()>& action) {
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    // Lets paints still pending from showing or earlier changes finish first, so they are not
    // counted against the action.
    QTest::qWait(50);
    widget.installEventFilter(&counter);
    action();
    // Repaints requested with update() arrive later through the event loop, so the count is taken
    // only after they have had time to come in.
    QTest::qWait(50);
    widget.removeEventFilter(&counter);
    return counter.paints;
}

} // namespace

// The cases cover these limits: fewer than two bytes cannot hold the count; a count with fewer
// whole entries than it claims is refused; bytes after the counted entries are ignored.
TEST(ToolbarData, ReadsCountAndEntriesAndRefusesShortData) {
    struct Case {
        const char* name;
        QByteArray data;
        bool readable;
        std::size_t entries;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, 0},
        {"one byte", QByteArray(1, '\0'), false, 0},
        {"count 0", words({0}), true, 0},
        {"count 2, one entry", words({2, 601, 201}), false, 0},
        {"count 2 and a half entry", words({2, 601, 201, 0}), false, 0},
        {"count 1, bytes after", words({1, 601, 201, 77, 88}), true, 1},
        {"high bytes", words({1, 0x1234, 0xFEDC}), true, 1},
    };
    for (const Case& c : cases) {
        const auto entries = readToolbarData(c.data);
        EXPECT_EQ(entries.has_value(), c.readable) << c.name;
        // The entry count only means something for data that was read.
        if (entries) {
            EXPECT_EQ(entries->size(), c.entries) << c.name;
        }
    }
    // 0xFEDC comes back as 65244, not as a negative number, so each word is read unsigned, low
    // byte first.
    const auto high = readToolbarData(words({1, 0x1234, 0xFEDC}));
    ASSERT_TRUE(high);
    EXPECT_EQ(high->at(0).bitmap, 0x1234);
    EXPECT_EQ(high->at(0).commandOrSize, 0xFEDC);
}

TEST(Toolbar, AnEmptyResourceGivesA13By13BarAndAMissingOneAnInvalidBar) {
    Parent parent;
    ResourceFolder folder;
    // "leer" holds a count of 0; "kurz" claims three entries but holds one; "fehlt" is never
    // written, so it is missing.
    folder.put(QStringLiteral("leer"), words({0}));
    folder.put(QStringLiteral("kurz"), words({3, 601, 201}));
    for (int placement : {Toolbar::Row, Toolbar::LeftColumn}) {
        Toolbar empty(&parent.widget, QStringLiteral("leer"), placement, folder.path());
        EXPECT_TRUE(empty.isValid());
        EXPECT_EQ(empty.itemCount(), 0);
        // Before any layout request a bar has this 13 by 13 size, at one pixel outside the
        // parent's corner.
        EXPECT_EQ(empty.geometry(), QRect(-1, -1, 13, 13)) << placement;
    }
    // The parent is shown first, so an invalid bar that is not visible has hidden itself; it is
    // not just under a hidden parent.
    parent.widget.show();
    for (const char* name : {"kurz", "fehlt"}) {
        Toolbar invalid(&parent.widget, QString::fromLatin1(name), Toolbar::Row, folder.path());
        EXPECT_FALSE(invalid.isValid()) << name;
        EXPECT_FALSE(invalid.isVisible()) << name;
        // An invalid bar takes no room.
        FreeArea area{0, 0, 640, 455};
        // With the apply flag set, a valid bar would take its strip off the area; an unchanged top
        // means the invalid bar claimed nothing.
        invalid.layoutRequest(true, area);
        EXPECT_EQ(area.top, 0) << name;
    }
}

TEST(Toolbar, GapsOfSizeZeroTakeNoRoomAndNothingHitsAGap) {
    Parent parent;
    ResourceFolder folder;
    // Five entries: the button 601/201, two gaps of size 0, the button 602/202, and a gap of size
    // 12. A gap's second word is its size.
    folder.put(QStringLiteral("bar"), words({5, 601, 201, 0, 0, 0, 0, 602, 202, 0, 12}));
    Toolbar bar(&parent.widget, QStringLiteral("bar"), Toolbar::Row, folder.path());
    ASSERT_EQ(bar.itemCount(), 5);
    const std::vector<ToolButton*> buttons = bar.buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->rect(), QRect(2, 2, 54, 54));
    EXPECT_EQ(buttons[1]->rect(), QRect(56, 2, 54, 54)); // the two gaps took nothing
    for (int position : {1, 2, 4}) {
        ToolItem* gap = bar.item(position);
        // Even the zero-width gaps, which sit where the buttons are, must hit nothing across the
        // first buttons.
        for (int x = 0; x < 140; x += 3)
            EXPECT_FALSE(gap->hitTest(QPoint(x, 10))) << position;
        EXPECT_FALSE(gap->hasCommand(0));
    }
    // A press on the 12-pixel gap after the last button holds nothing.
    parent.widget.show();
    // The second button ends at 56 + 54 = 110, so the 12-pixel gap covers 110 to 121 and client x
    // 115 falls inside it. Neither a holder nor a command may come of it.
    EXPECT_TRUE(sent(bar, [&] {
                    QTest::mousePress(&bar, Qt::LeftButton, {}, Toolbar::toWidget({115, 20}));
                    EXPECT_EQ(bar.mouseHolder(), nullptr);
                    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Toolbar::toWidget({115, 20}));
                }).empty());
}

TEST(Toolbar, TheTwoBarsOfTheProgramHoldTheirButtonsAtTheirPlaces) {
    Parent parent;
    Toolbar row(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    Toolbar column(&parent.widget, QStringLiteral("Toolbar_2"), Toolbar::LeftColumn);
    ASSERT_TRUE(row.isValid());
    ASSERT_TRUE(column.isValid());
    // 19 items hold 11 buttons, so the row has eight gaps; the column has six buttons among its
    // eight items.
    EXPECT_EQ(row.itemCount(), 19);
    EXPECT_EQ(column.itemCount(), 8);
    EXPECT_EQ(row.height(), 62);
    EXPECT_EQ(column.width(), 62);

    struct Expected {
        int command;
        int x;
        int y;
        const char* caption;
    };
    // The row's x steps by 54 per button, with a 12-pixel gap after Suchen (164 + 54 + 12 = 230)
    // and after Regal Abbauen (284 + 54 + 12 = 350).
    const std::vector<Expected> first = {
        {201, 2, 2, "Anlegen"},    {202, 56, 2, "Einfügen"},    {203, 110, 2, "Löschen"},
        {204, 164, 2, "Suchen"},   {401, 230, 2, "Einrichten"}, {402, 284, 2, "Regal Abbauen"},
        {304, 350, 2, "Erstes"},   {302, 404, 2, "Zurück"},     {303, 458, 2, "Gehe zu..."},
        {301, 512, 2, "Vorwärts"}, {305, 566, 2, "Letztes"}};
    // Ende sits at 302 = 218 + 54 + 30, behind a 30-pixel gap that the column keeps.
    const std::vector<Expected> second = {{101, 2, 2, "Neu"},         {102, 2, 56, "Öffnen"},
                                          {103, 2, 110, "Speichern"}, {104, 2, 164, "Drucken"},
                                          {105, 2, 218, "Listen"},    {107, 2, 302, "Ende"}};
    for (const auto& [bar, expected] : {std::pair{&row, first}, std::pair{&column, second}}) {
        const std::vector<ToolButton*> buttons = bar->buttons();
        ASSERT_EQ(buttons.size(), expected.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->command(), expected[i].command);
            EXPECT_EQ(buttons[i]->rect(), QRect(expected[i].x, expected[i].y, 54, 54))
                << expected[i].command;
            EXPECT_EQ(buttons[i]->caption(), QString::fromUtf8(expected[i].caption));
            EXPECT_TRUE(buttons[i]->isEnabled());
        }
    }
    // Every picture is 50 x 50 and drawn.
    for (int bitmap :
         {501, 502, 503, 504, 505, 507, 601, 602, 603, 604, 701, 702, 703, 704, 705, 801, 802}) {
        const QImage picture = toolPicture(bitmap);
        EXPECT_EQ(picture.size(), QSize(50, 50)) << bitmap;
        // More than two colours means the picture holds more than the face and one ink.
        EXPECT_GT(katalox::testing::distinctColours(picture), 2) << bitmap;
    }
    EXPECT_TRUE(toolPicture(999).isNull());

    // The column goes on to the row's right when placed again as a row.
    column.setPlacement(Toolbar::Row);
    EXPECT_EQ(column.buttons()[1]->rect().topLeft(), QPoint(56, 2));
    // Five buttons of 54 after the 2-pixel margin reach 272, and the 30-pixel gap brings the sixth
    // to 302, the same offset it had as y in the column.
    EXPECT_EQ(column.buttons()[5]->rect().topLeft(), QPoint(2 + 5 * 54 + 30, 2));
    EXPECT_EQ(column.placementCode(), Toolbar::Row);
}

TEST(Toolbar, PressMoveOutAndInThenReleaseInsideSendsTheCommandOnce) {
    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    parent.widget.show();
    ToolButton* einfuegen = bar.buttonFor(202);
    ASSERT_NE(einfuegen, nullptr);
    const QPoint inside = centre(*einfuegen);
    // Once pressed the button holds the mouse, so moves and the release still reach it 100 pixels
    // below, outside the bar.
    const QPoint outside = inside + QPoint(0, 100); // below the bar, still captured
    const QPoint onNeighbour = centre(*bar.buttonFor(203));

    struct Case {
        const char* name;
        std::vector<std::pair<char, QPoint>> steps; // p press, m move, r release
        bool enabled;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {"click", {{'p', inside}, {'r', inside}}, true, {202}},
        {"out and in", {{'p', inside}, {'m', outside}, {'m', inside}, {'r', inside}}, true, {202}},
        {"out, released outside", {{'p', inside}, {'m', outside}, {'r', outside}}, true, {}},
        {"released on a neighbour",
         {{'p', inside}, {'m', onNeighbour}, {'r', onNeighbour}},
         true,
         {}},
        {"disabled", {{'p', inside}, {'m', outside}, {'m', inside}, {'r', inside}}, false, {}},
    };
    // The same bar serves every case, so the checks after each case make sure no pressed state,
    // capture or holder is left for the next one.
    for (const Case& c : cases) {
        bar.enableTool(202, c.enabled);
        std::vector<bool> pressed;
        const std::vector<int> commands = sent(bar, [&] {
            for (const auto& [kind, point] : c.steps) {
                if (kind == 'p')
                    QTest::mousePress(&bar, Qt::LeftButton, {}, point);
                else if (kind == 'm')
                    QTest::mouseMove(&bar, point);
                else
                    QTest::mouseRelease(&bar, Qt::LeftButton, {}, point);
                // Records the pressed state after each step, for the check below.
                pressed.push_back(einfuegen->isPressed());
            }
        });
        EXPECT_EQ(commands, c.commands) << c.name;
        EXPECT_FALSE(einfuegen->isPressed()) << c.name;
        EXPECT_FALSE(einfuegen->isCapturing()) << c.name;
        EXPECT_EQ(bar.mouseHolder(), nullptr) << c.name;
        EXPECT_FALSE(bar.buttonFor(203)->isPressed()) << c.name;
        // Pressed while the mouse is over it, never when disabled.
        for (std::size_t i = 0; i + 1 < c.steps.size(); ++i)
            EXPECT_EQ(pressed[i], c.enabled && c.steps[i].second == inside) << c.name << " " << i;
    }
}

TEST(Toolbar, EnablingRedrawsOnlyWhenTheStateChanges) {
    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_2"), Toolbar::LeftColumn);
    FreeArea area{0, 61, 640, 455};
    // Without a layout request the column stays 13 by 13, and its buttons would lie outside it and
    // never paint.
    bar.layoutRequest(true, area); // the column reaches down to its buttons
    parent.widget.show();
    // Paint counts mean something only once the window is really exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent.widget));
    // 103 is already enabled, so enabling it again must not repaint.
    EXPECT_EQ(paintsWhile(bar, [&] { bar.enableTool(103, true); }), 0);
    EXPECT_GE(paintsWhile(bar, [&] { bar.enableTool(103, false); }), 1);
    EXPECT_FALSE(bar.buttonFor(103)->isEnabled());
    EXPECT_EQ(paintsWhile(bar, [&] { bar.enableTool(103, false); }), 0);
    // Unknown commands and gaps change nothing.
    EXPECT_EQ(paintsWhile(bar, [&] { bar.enableTool(999, false); }), 0);
    // Item 5 is a gap; enabling a gap must not repaint either.
    EXPECT_EQ(paintsWhile(bar, [&] { bar.item(5)->enable(false); }), 0);
}

TEST(Toolbar, TheRowStretchesToTheWidthAndTheColumnDownTheFreeArea) {
    Parent parent;
    Toolbar row(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    Toolbar column(&parent.widget, QStringLiteral("Toolbar_2"), Toolbar::LeftColumn);
    // The bar starts at the 13-pixel size; the width follows the client only through a layout
    // request.
    EXPECT_EQ(row.width(), 13); // until the first request
    for (QSize client : {QSize(640, 455), QSize(900, 600), QSize(630, 430)}) {
        parent.widget.resize(client);
        FreeArea area{0, 0, client.width(), client.height()};
        row.layoutRequest(true, area);
        column.layoutRequest(true, area);
        // The row runs one pixel past the client on each side and is 62 high, so it ends at y =
        // 60.
        EXPECT_EQ(row.geometry(), QRect(-1, -1, client.width() + 2, 62)) << client.width();
        // The column's top border lies on the row's bottom border.
        EXPECT_EQ(column.geometry(), QRect(-1, 60, 62, client.height() - 61 + 2))
            << client.height();
        // What is left free: below the row, right of the column.
        EXPECT_EQ(area.top, 61);
        // 61 = the column's x of -1 plus its width of 62; likewise the top is the row's last line,
        // 60, plus one.
        EXPECT_EQ(area.left, 61);
        EXPECT_EQ(area.right, client.width());
        EXPECT_EQ(area.bottom, client.height());
    }
    // Without the apply flag only the area is worked out.
    parent.widget.resize(800, 500);
    FreeArea area{0, 0, 800, 500};
    row.layoutRequest(false, area);
    // Stays 632 from the last applied request (630 + 2), not 802: without the flag the geometry is
    // left alone.
    EXPECT_EQ(row.width(), 632);
    EXPECT_EQ(area.top, 61);
    // A column on the right edge.
    column.setPlacement(Toolbar::RightColumn);
    FreeArea right{0, 61, 800, 500};
    column.layoutRequest(true, right);
    // The right border lies on x = 800, one pixel past the last client pixel, as the row's borders
    // lie outside the client.
    EXPECT_EQ(column.geometry().right(), 800);
    // The free area ends where the column starts, so other windows do not run under it.
    EXPECT_EQ(right.right, column.geometry().left());
}

TEST(Toolbar, ButtonsAreDrawnRaisedPressedAndDimmed) {
    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    FreeArea area{0, 0, 640, 455};
    bar.layoutRequest(true, area);
    // Disabled before showing, so the screenshot already holds the dimmed picture of 202.
    bar.enableTool(202, false);
    parent.widget.show();
    const QImage image = katalox::testing::saveScreenshot(
        bar, QStringLiteral(KATALOX_SCREENSHOT_DIR), QStringLiteral("row-one-disabled"));
    auto at = [&image](int clientX, int clientY) {
        return image.pixelColor(Toolbar::toWidget({clientX, clientY}));
    };
    EXPECT_EQ(image.pixelColor(0, 0), toolBlack());   // the border
    EXPECT_EQ(at(639, 0), toolWhite());               // the white top line, to the end
    EXPECT_EQ(image.pixelColor(641, 1), toolBlack()); // the right border
    EXPECT_EQ(at(2, 30), toolBlack());                // outline of the first button
    EXPECT_EQ(at(56, 30), toolBlack());               // shared with the second
    EXPECT_EQ(at(3, 30), toolWhite());                // raised: white left edge
    EXPECT_EQ(at(30, 3), toolWhite());                // and top edge
    EXPECT_EQ(at(55, 30), toolDarkGray());            // dark right edge
    EXPECT_EQ(at(30, 55), toolDarkGray());            // and bottom edge
    EXPECT_EQ(at(30, 56), toolBlack());
    EXPECT_EQ(at(30, 58), toolLightGray()); // the bar below the buttons

    // The disabled picture is the face AND (checkerboard OR picture).
    const QImage dimmed = dimmedPicture(toolPicture(602), toolLightGray(), {58, 4});
    const QImage shown = image.copy(QRect(Toolbar::toWidget({58, 4}), QSize(50, 50)));
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), dimmed);
    EXPECT_NE(dimmed, toolPicture(602));
    // Where the pattern is white the face stays light gray; where dark gray a
    // black pixel of the picture shows as dark gray.
    const QImage picture = toolPicture(602);
    int checked = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 50; ++x) {
            // The pattern is white where the client x + y is even; for picture pixel (0, 0) that
            // is 58 + 4 = 62, white.
            const bool white = (58 + x + 4 + y) % 2 == 0;
            if (white) {
                EXPECT_EQ(dimmed.pixelColor(x, y), toolLightGray());
            } else if (picture.pixelColor(x, y) == toolBlack()) {
                EXPECT_EQ(dimmed.pixelColor(x, y), toolDarkGray());
                ++checked;
            }
        }
    }
    // Makes sure the loop really compared dark pixels and did not pass with nothing checked.
    EXPECT_GT(checked, 10);

    // Pressed: dark gray upper-left edge, no white one, picture one pixel on.
    ToolButton* anlegen = bar.buttonFor(201);
    // The press is not released yet, so the screenshot below shows the pressed face.
    QTest::mousePress(&bar, Qt::LeftButton, {}, centre(*anlegen));
    const QImage pressed = katalox::testing::saveScreenshot(
        bar, QStringLiteral(KATALOX_SCREENSHOT_DIR), QStringLiteral("row-pressed"));
    auto pressedAt = [&pressed](int x, int y) {
        return pressed.pixelColor(Toolbar::toWidget({x, y}));
    };
    EXPECT_EQ(pressedAt(3, 30), toolDarkGray());
    EXPECT_EQ(pressedAt(30, 3), toolDarkGray());
    EXPECT_EQ(pressedAt(55, 30), toolLightGray());
    // The picture normally starts at (4, 4); pressed, it is drawn at (5, 5), one pixel down and
    // right.
    const QImage moved = pressed.copy(QRect(Toolbar::toWidget({5, 5}), QSize(50, 50)));
    EXPECT_EQ(moved.convertToFormat(QImage::Format_RGB32),
              toolPicture(601).convertToFormat(QImage::Format_RGB32));
    // Released 200 pixels below the button, outside it, so no command is sent and the capture ends
    // before the bar goes.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, centre(*anlegen) + QPoint(0, 200));
}

TEST(Toolbar, ButtonsArePushButtonsNamedAfterTheirCaptionForScreenReaders) {
    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    // Only 303 gets a text; every other command gets an empty one.
    bar.setCommandTexts([](int command) {
        return command == 303 ? QStringLiteral("Gehe zu Werk ...") : QString();
    });
    parent.widget.show();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ToolBar);
    // Only the 11 buttons are children; the eight gaps of the 19 items are not shown to assistive
    // technology.
    ASSERT_EQ(a->childCount(), 11);
    QStringList names;
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        EXPECT_EQ(child->role(), QAccessible::PushButton);
        EXPECT_EQ(child->parent(), a);
        EXPECT_EQ(a->indexOfChild(child), i);
        names << child->text(QAccessible::Name);
    }
    EXPECT_EQ(names, (QStringList{"Anlegen", "Einfügen", "Löschen", "Suchen", "Einrichten",
                                  "Regal Abbauen", "Erstes", "Zurück", "Gehe zu...", "Vorwärts",
                                  "Letztes"}));
    // Child 8 is "Gehe zu...", command 303, the ninth button.
    QAccessibleInterface* geheZu = a->child(8);
    EXPECT_EQ(geheZu->text(QAccessible::Description), QStringLiteral("Gehe zu Werk ..."));
    EXPECT_EQ(bar.toolTipFor(303), QStringLiteral("Gehe zu Werk ..."));
    const QRect r = geheZu->rect();
    EXPECT_EQ(r.size(), QSize(54, 54));
    // rect() and childAt work in screen coordinates, so the centre of the child's rect must find
    // that child again.
    EXPECT_EQ(a->childAt(r.center().x(), r.center().y()), geheZu);

    // Enabled as the button; pressing sends the command only when enabled.
    QAccessibleActionInterface* action = geheZu->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_FALSE(geheZu->state().disabled);
    EXPECT_EQ(sent(bar, [&] { action->doAction(QAccessibleActionInterface::pressAction()); }),
              std::vector<int>{303});
    bar.enableTool(303, false);
    EXPECT_TRUE(geheZu->state().disabled);
    // Once disabled, the press action does nothing and sends no command.
    EXPECT_TRUE(
        sent(bar, [&] { action->doAction(QAccessibleActionInterface::pressAction()); }).empty());
}

TEST(Toolbar, TheTooltipOfAButtonIsItsMenuItemsText) {
    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    bar.setCommandTexts(
        [](int command) { return command == 204 ? QStringLiteral("Suchen") : QString(); });
    FreeArea area{0, 0, 640, 455};
    bar.layoutRequest(true, area);
    parent.widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent.widget));
    // Sends the tooltip help event straight to the bar and reads what QToolTip then shows, or an
    // empty text when nothing is shown.
    auto hover = [&bar](QPoint clientPoint) {
        const QPoint p = Toolbar::toWidget(clientPoint);
        QHelpEvent event(QEvent::ToolTip, p, bar.mapToGlobal(p));
        QApplication::sendEvent(&bar, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Suchen ends at 164 + 54 = 218 and Einrichten starts at 230, so client x 222 lies in the gap
    // between them.
    EXPECT_EQ(hover({222, 20}), QString());                           // the gap after Suchen
    EXPECT_EQ(hover(bar.buttonFor(203)->rect().center()), QString()); // no text given
    EXPECT_EQ(hover(bar.buttonFor(204)->rect().center()), QStringLiteral("Suchen"));
    // Hides the tip so it does not stay up into later tests.
    QToolTip::hideText();
}

// "Regal Abbauen" shows its first word at the top of the picture: a clear row
// of the face colour lies between the word and the tools below it.
TEST(ToolPictures, RegalStandsClearAboveTheTools) {
    // Converted to RGB32 so each pixel can be compared as a plain QRgb with the face colour.
    const QImage picture = toolPicture(802).convertToFormat(QImage::Format_RGB32);
    const QRgb face = toolLightGray().rgb();
    const auto clear = [&](int y) {
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != face)
                return false;
        return true;
    };
    const auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (!clear(y))
                return true;
        return false;
    };
    // Looks for the first row from 8 to 14 that is all face colour and has ink above it: the clear
    // line under the word.
    int gap = -1;
    for (int y = 8; y <= 14 && gap < 0; ++y)
        if (clear(y) && inked(0, y))
            gap = y;
    ASSERT_GE(gap, 0) << "the word runs into the picture";
    // Ink between the clear line and row 37 shows that the tools are drawn below the word, not
    // left out.
    EXPECT_TRUE(inked(gap, 37)) << "the tools are drawn below the word";
}

// Every picture is drawn for a finer screen at its resolution, and a button
// paints the picture for the device it paints on, enabled or dimmed.
TEST(ToolPictures, DrawnSharpForAFinerScreen) {
    // Each picture drawn at twice the resolution must match the one drawn at the normal size;
    // drawnSharpAtTwo makes that comparison.
    for (int bitmap :
         {501, 502, 503, 504, 505, 507, 601, 602, 603, 604, 701, 702, 703, 704, 705, 801, 802})
        EXPECT_TRUE(katalox::testing::drawnSharpAtTwo(toolPicture(bitmap), toolPicture(bitmap, 2)))
            << bitmap;

    Parent parent;
    Toolbar bar(&parent.widget, QStringLiteral("Toolbar_1"), Toolbar::Row);
    ToolButton* button = bar.buttonFor(202);
    ASSERT_NE(button, nullptr);
    // Paints the button alone into an image with that device pixel ratio, moved so that the
    // button's top-left lands on the origin.
    const auto paintedAt = [&](qreal ratio) {
        QImage image((QSizeF(button->rect().size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter p(&image);
        p.translate(-button->rect().topLeft());
        button->paint(p);
        return image;
    };
    for (bool enabled : {true, false}) {
        button->enable(enabled);
        const QImage one = paintedAt(1);
        const QImage two = paintedAt(2);
        EXPECT_TRUE(katalox::testing::drawnSharpAtTwo(one, two)) << enabled;
        // The run of dark pixels from the top of the middle column is the button's top outline; at
        // ratio 2 it must be one or two device pixels, so it is drawn no thicker than one pixel of
        // the button.
        const int run = katalox::testing::darkRunFromTop(two, two.width() / 2);
        EXPECT_GE(run, 1) << enabled;
        EXPECT_LE(run, 2) << enabled;
    }
}
