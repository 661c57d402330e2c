// Pictures of the window for a person to look at (written to the build
// folder), with a few checks that the painted parts are where they belong.

#include "tests/mainwindow/TestLibrary.h"
#include "tests/support/DesktopTheme.h"
#include "tests/support/Screenshots.h"

#include "platform/FieldEdit.h"
#include "platform/MultiLineEdit.h"
#include "toolbar/ToolButton.h"
#include "toolbar/ToolPictures.h"
#include "toolbar/Toolbar.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace katalox;
using namespace katalox::testing;

namespace {

QImage shoot(MainWindow& w, const char* name) {
    return saveScreenshot(w, QStringLiteral(KATALOX_SCREENSHOT_DIR), QString::fromLatin1(name));
}

// The client area's pixel at a point of the client area.
QColor clientPixel(const MainWindow& w, const QImage& image, QPoint p) {
    return image.pixelColor(p + w.clientArea()->pos());
}

} // namespace

TEST(Screenshot, BoxesAndStatusLineAreDrawnAtTheirPixels) {
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}, {"Kunst", "KU"}},
                {{"Goethe, Johann Wolfgang",
                  "Faust. Der Trag\xF6"
                  "die erster Teil",
                  "Romane", "1808"},
                 {"Fontane, Theodor", "Effi Briest", "Romane", "1896"},
                 {"D\xFCrer, Albrecht", "Underweysung der Messung", "Kunst", "1525"}});
    w.show();
    const QImage start = shoot(w, "1-library-read");
    const QColor black(0, 0, 0), white(255, 255, 255), gray(192, 192, 192);
    // Library-name box raised: white top edge, black bottom edge.
    EXPECT_EQ(clientPixel(w, start, {250, 70}), white);
    EXPECT_EQ(clientPixel(w, start, {250, 90}), black);
    // Signatur box sunken: black top edge, white bottom edge.
    EXPECT_EQ(clientPixel(w, start, {220, 250}), black);
    EXPECT_EQ(clientPixel(w, start, {220, 275}), white);
    // Status panels sunken on the gray strip, a gap between them.
    EXPECT_EQ(clientPixel(w, start, {150, 407}), black);
    EXPECT_EQ(clientPixel(w, start, {225, 415}), gray);
    EXPECT_EQ(clientPixel(w, start, {400, 424}), white);

    w.commands().execute(command::ErstesWerk);
    setField(w.currentWork(), WorkField::Bemerkung, "Erstausgabe\r\nmit Widmung");
    w.showWork();
    w.fieldEdit(906)->setFieldText(QStringLiteral("3"));
    w.commands().execute(command::Zurueck);
    w.fieldEdit(906)->setFieldText(QStringLiteral("3"));
    w.remarkEdit()->setFieldText(QStringLiteral("Erstausgabe\r\nmit Widmung"));
    shoot(w, "2-first-work");

    w.resize(900, 650);
    shoot(w, "3-resized");
    EXPECT_EQ(w.controlWidget(900)->geometry(), QRect(180, 100, 440, 25));

    MainWindow empty;
    empty.show();
    shoot(empty, "0-start");
}

TEST(Screenshot, BothToolbarsAtStartDimmedAndWithALibraryOpen) {
    MainWindow w;
    w.show();
    const QImage start = shoot(w, "4-toolbars-start");
    Toolbar* row = w.toolbar(0);
    Toolbar* column = w.toolbar(1);
    ASSERT_TRUE(row->isValid());
    ASSERT_TRUE(column->isValid());
    // Row along the top, the client width plus two; column below it.
    const QWidget* client = w.clientArea();
    EXPECT_EQ(row->geometry(), QRect(-1, -1, client->width() + 2, 62));
    EXPECT_EQ(column->geometry(), QRect(-1, 60, 62, client->height() - 61 + 2));
    // Nothing overlaps the bars: every other child lies right of and below them.
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == row || child == column || !child->isVisible())
            continue;
        EXPECT_GE(child->y(), 61) << child->objectName().toStdString();
        EXPECT_GE(child->x(), 61) << child->objectName().toStdString();
    }
    // At the start: the work bar all disabled, of the library bar 103 to 105.
    for (ToolButton* b : row->buttons())
        EXPECT_FALSE(b->isEnabled()) << b->command();
    std::set<int> on;
    for (ToolButton* b : column->buttons()) {
        if (b->isEnabled())
            on.insert(b->command());
    }
    EXPECT_EQ(on, (std::set<int>{101, 102, 107}));
    // The first button of the row is dimmed, the first of the column not: pixels
    // checked by hand on the picture. Dimmed, the gray page of 601 shows on
    // every second pixel only, light gray between, like a chessboard; 501's
    // red, green and blue books keep their colours.
    const QColor gray(192, 192, 192), darkGray(128, 128, 128);
    const std::pair<QPoint, QColor> handChecked[] = {
        {{17, 20}, darkGray},
        {{18, 20}, gray},
        {{17, 21}, gray},
        {{18, 21}, darkGray},
        {{20, 80}, QColor(255, 0, 0)},
        {{26, 80}, QColor(0, 128, 0)},
        {{32, 80}, QColor(0, 0, 128)},
        {{36, 80}, gray},
    };
    for (const auto& [p, colour] : handChecked)
        EXPECT_EQ(clientPixel(w, start, p).name().toStdString(), colour.name().toStdString())
            << p.x() << "," << p.y();
    auto pictureAt = [&](QPoint p) {
        return start.copy(QRect(p + client->pos(), QSize(50, 50)))
            .convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(pictureAt({4, 65}), toolPicture(501).convertToFormat(QImage::Format_RGB32));

    giveLibrary(w, {{"Romane", "RO"}}, numberedWorks(3));
    shoot(w, "5-toolbars-library");
    // The buttons follow the menu items, command by command.
    for (Toolbar* bar : {row, column}) {
        for (ToolButton* b : bar->buttons())
            EXPECT_EQ(b->isEnabled(), w.commands().isEnabled(b->command())) << b->command();
    }
    EXPECT_TRUE(row->buttonFor(command::Vorwaerts)->isEnabled());

    // A click on a button sends its command to the dispatcher.
    w.commands().perform(command::ErstesWerk);
    const QPoint vorwaerts = Toolbar::toWidget(row->buttonFor(command::Vorwaerts)->rect().center());
    QTest::mouseClick(row, Qt::LeftButton, {}, vorwaerts);
    QApplication::processEvents();
    EXPECT_EQ(w.positionText(), QStringLiteral("Werk: 2 / 3   "));
    // The tooltip is the menu item's text.
    EXPECT_EQ(row->toolTipFor(command::GeheZu), QStringLiteral("Gehe zu Werk ..."));
    EXPECT_EQ(column->toolTipFor(command::Beenden), QStringLiteral("Beenden"));

    // Resized, the next paint stretches both bars.
    w.resize(900, 650);
    shoot(w, "6-toolbars-resized");
    EXPECT_EQ(row->width(), client->width() + 2);
    EXPECT_EQ(column->height(), client->height() - 61 + 2);
}

// A desktop theme with a large font and a dark palette leaves the window's
// fixed layout as it is: every painted label fits in front of its field.
TEST(Screenshot, ALargeDarkDesktopThemeCutsNoLabel) {
    const DesktopTheme theme;
    MainWindow w;
    giveLibrary(w, {{"Romane", "RO"}}, {{"Fontane, Theodor", "Effi Briest", "Romane", "1896"}});
    w.show();
    const QImage image = shoot(w, "2-under-a-desktop-theme");
    const QWidget* client = w.clientArea();
    EXPECT_EQ(client->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(client->font().pixelSize(), 13);
    EXPECT_FALSE(client->font().bold());
    EXPECT_EQ(clientPixel(w, image, {75, 380}), QColor(192, 192, 192));
    // The room of each label up to the field or box beside it.
    const std::pair<const char*, int> labels[] = {
        {"Bibliothek:", 95}, {"Autoren:", 95},  {"Titel:", 95},       {"Herausgeber:", 95},
        {"Jahr:", 70},       {"Ort:", 95},      {"Auflage:", 70},     {"Verlag:", 95},
        {"Band:", 70},       {"Signatur:", 95}, {"Heft-Nr.:", 60},    {"Jahrgang:", 70},
        {"Seiten:", 70},     {"Regal:", 95},    {"Schlagworte:", 95}, {"Bemerkung:", 95},
    };
    const QFontMetrics metrics(client->font());
    for (const auto& [text, room] : labels)
        EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(text)), room) << text;
}
