// Pictures of the window for a person to look at (written to the build
// folder), with a few checks that the painted parts are where they belong.

#include "tests/mainwindow/TestLibrary.h"
#include "tests/support/Screenshots.h"

#include "platform/FieldEdit.h"
#include "platform/MultiLineEdit.h"

#include <QApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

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
