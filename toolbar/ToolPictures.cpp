/*
 * Draws the toolbar button pictures. A table maps each bitmap number to a caption and a drawing
 * function, and find looks a number up. toolPicture fills a light gray image, runs the drawing in
 * 50-unit logical coordinates and sets the caption beneath it. toolCaption reads the same table,
 * so a picture and its caption come from one row. The drawing functions share no state; each sets
 * its own pen and brush before drawing.
 */
#include "toolbar/ToolPictures.h"

#include "toolbar/ToolDrawing.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <array>
#include <cmath>

namespace katalox {

namespace {

// The 16 colours of the screens of the time.
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kTeal(0, 128, 128);
const QColor kOlive(128, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

using Draw = void (*)(QPainter&);

// The drawing area is 50 x 36 above the caption.

void drawBook(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(toolWhite());
    p.drawRect(17, 6, 20, 26); // the pages' edge
    p.setBrush(kMaroon);
    p.drawRect(13, 4, 20, 26); // the cover
    p.setPen(kYellow);
    p.drawLine(17, 10, 29, 10);
    p.drawLine(17, 13, 26, 13);
    p.setPen(toolBlack());
    p.drawLine(15, 4, 15, 30); // the spine's fold
}

void drawBooksOnShelf(QPainter& p) {
    p.setPen(toolBlack());
    const std::array<std::pair<int, QColor>, 5> books = {
        {{6, kRed}, {12, kNavy}, {18, kGreen}, {24, kOlive}, {30, kTeal}}};
    // Heights alternate 24, 20, 24, 20, 24. The top is 30 minus the height, so every book ends at
    // row 30, on the board drawn at the end.
    int height = 24;
    for (const auto& [x, colour] : books) {
        p.setBrush(colour);
        p.drawRect(x, 30 - height, 5, height);
        height = height == 24 ? 20 : 24;
    }
    // One book leaning in from the right, going onto the shelf.
    p.setBrush(kMaroon);
    // The base spans 37..43 on row 30 and the top 41..47 on row 8, so the book slants to the
    // right.
    p.drawPolygon(QPolygon({QPoint(37, 30), QPoint(43, 30), QPoint(47, 8), QPoint(41, 8)}));
    p.setBrush(kOlive);
    // The board is drawn after the books, so its top edge lies over their bottom outlines.
    p.drawRect(2, 30, 46, 3); // the board
}

void drawWasteBin(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(toolWhite());
    p.drawPolygon(QPolygon({QPoint(14, 9), QPoint(36, 9), QPoint(33, 33), QPoint(17, 33)}));
    // Each rib runs from row 12 to row 30 and leans a third of its distance towards x 25,
    // following the bin's taper. Rib 20 ends at 21, rib 25 stays, and rib 30 ends at 29, since (25
    // - 30) / 3 truncates to -1.
    for (int x : {20, 25, 30})
        p.drawLine(x, 12, x + (25 - x) / 3, 30);
    p.setBrush(toolDarkGray());
    p.drawRect(12, 5, 26, 4); // lid
    p.drawRect(21, 2, 8, 3);  // handle
}

void drawMagnifier(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toolBlack(), 3));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QPoint(20, 15), 10, 10);
    p.setPen(QPen(kMaroon, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(28, 23, 38, 32);
    p.setRenderHint(QPainter::Antialiasing, false);
}

void drawShelf(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(kOlive);
    p.drawRect(8, 3, 34, 31);
    p.setBrush(toolLightGray());
    p.drawRect(11, 6, 28, 11);
    p.drawRect(11, 20, 28, 11);
}

// A hammer and a screwdriver, crossed, below the top 13 rows where the
// caption's first word "Regal" stands.
void drawTools(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOlive, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(15, 35, 30, 20);
    p.setPen(toolBlack());
    p.setBrush(toolDarkGray());
    // save and restore confine the translation and rotation to the head. The head is a 12 x 6
    // block centred on the handle's end at (30, 20) and turned 45 degrees.
    p.save();
    p.translate(30, 20);
    p.rotate(-45);
    p.drawRect(-6, -3, 12, 6);
    p.restore();
    p.setPen(QPen(toolDarkGray(), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(17, 18, 24, 25);
    p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(25, 26, 32, 33);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// An arrow pointing left (dir -1) or right (1) with its tip at tipX.
void arrow(QPainter& p, int tipX, int dir, bool withShaft) {
    p.setPen(toolBlack());
    p.setBrush(kNavy);
    // The head spans 13 pixels and the shaft 13 more. drawBack (tip 11, dir -1) gets back 24 and
    // end 37; drawForward (tip 38, dir 1) gets back 25 and end 12. Rows 5..29 make the head and
    // rows 12..22 the shaft, with the tip on row 17.
    const int back = tipX - dir * 13;
    if (withShaft) {
        const int end = tipX - dir * 26;
        p.drawPolygon(
            QPolygon({QPoint(tipX, 17), QPoint(back, 5), QPoint(back, 12), QPoint(end, 12),
                      QPoint(end, 22), QPoint(back, 22), QPoint(back, 29)}));
    } else {
        p.drawPolygon(QPolygon({QPoint(tipX, 17), QPoint(back, 5), QPoint(back, 29)}));
    }
}

void drawFirst(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(kNavy);
    // The stop bar covers columns 8..11, just before the first arrow's tip at 12. The second
    // arrow's tip at 25 touches the first arrow's back.
    p.drawRect(8, 5, 3, 24);
    arrow(p, 12, -1, false);
    arrow(p, 25, -1, false);
}
void drawBack(QPainter& p) {
    arrow(p, 11, -1, true);
}
void drawForward(QPainter& p) {
    arrow(p, 38, 1, true);
}
void drawLast(QPainter& p) {
    // This mirrors drawFirst: tips at 25 and 38, backs at 12 and 25, and the bar at 39..42 just
    // past the second tip.
    arrow(p, 25, 1, false);
    arrow(p, 38, 1, false);
    p.setPen(toolBlack());
    p.setBrush(kNavy);
    p.drawRect(39, 5, 3, 24);
}

void drawRunner(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kNavy, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kNavy);
    p.drawEllipse(QPoint(29, 6), 3, 3);                                         // head
    p.drawLine(27, 11, 22, 21);                                                 // body
    p.drawPolyline(QPolygon({QPoint(26, 13), QPoint(33, 17), QPoint(37, 13)})); // front arm
    p.drawPolyline(QPolygon({QPoint(26, 13), QPoint(19, 14), QPoint(15, 19)})); // back arm
    p.drawPolyline(QPolygon({QPoint(22, 21), QPoint(30, 25), QPoint(29, 33)})); // front leg
    p.drawPolyline(QPolygon({QPoint(22, 21), QPoint(17, 28), QPoint(10, 29)})); // back leg
    p.setPen(QPen(toolDarkGray(), 1));
    // The speed lines sit at x 4..11, behind the back arm.
    for (int y : {10, 16, 22})
        p.drawLine(4, y, 11, y); // speed lines
    p.setRenderHint(QPainter::Antialiasing, false);
}

void drawTrolley(QPainter& p) {
    p.setPen(toolBlack());
    // Books in the basket.
    p.setBrush(kRed);
    p.drawRect(14, 6, 5, 12);
    p.setBrush(kGreen);
    p.drawRect(20, 8, 5, 10);
    p.setBrush(kNavy);
    p.drawRect(26, 5, 5, 13);
    // Basket, handle, wheels.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(toolBlack(), 2));
    p.drawPolyline(QPolygon({QPoint(4, 6), QPoint(10, 6), QPoint(14, 25), QPoint(38, 25)}));
    p.drawPolygon(QPolygon({QPoint(10, 12), QPoint(42, 12), QPoint(38, 22), QPoint(13, 22)}));
    p.setBrush(toolBlack());
    p.drawEllipse(QPoint(17, 30), 2, 2);
    p.drawEllipse(QPoint(35, 30), 2, 2);
}

void drawBookcase(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(kOlive);
    p.drawRect(6, 2, 38, 33);
    p.setBrush(toolLightGray());
    p.drawRect(9, 5, 32, 12);
    p.drawRect(9, 20, 32, 12);
    // Both shelves use the six colours, the lower one shifted by two, so row 1 starts with index
    // 2.
    const std::array<QColor, 6> colours = {kRed, kNavy, kGreen, kTeal, kMaroon, kBlue};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            p.setBrush(colours[static_cast<std::size_t>((i + row * 2) % 6)]);
            const int top = row == 0 ? 6 : 21;
            // Books 1 and 4 (i % 3 == 1) start 2 rows lower and are 2 shorter, so all end on the
            // same row. On the upper shelf, top 6 with height 10 and top 8 with height 8 both end
            // at 16.
            p.drawRect(10 + i * 5, top + (i % 3 == 1 ? 2 : 0), 4, 10 - (i % 3 == 1 ? 2 : 0));
        }
    }
}

void drawFloppy(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(kNavy);
    p.drawPolygon(
        QPolygon({QPoint(10, 2), QPoint(37, 2), QPoint(40, 5), QPoint(40, 34), QPoint(10, 34)}));
    p.setBrush(toolLightGray());
    p.drawRect(16, 2, 18, 10); // shutter
    p.setBrush(kNavy);
    p.drawRect(28, 4, 4, 6);
    p.setBrush(toolWhite());
    p.drawRect(14, 17, 22, 17); // label
    p.setPen(toolDarkGray());
    for (int y : {22, 26, 30})
        p.drawLine(17, y, 33, y);
}

void drawPrinter(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(toolWhite());
    p.drawRect(15, 2, 20, 14); // paper going in
    p.setBrush(toolDarkGray());
    p.drawRect(6, 14, 38, 14); // body
    p.setBrush(toolWhite());
    p.drawRect(13, 24, 24, 10); // paper coming out
    p.setPen(toolBlack());
    for (int y : {27, 30})
        p.drawLine(16, y, 33, y);
    p.setBrush(kGreen);
    p.drawRect(38, 17, 3, 3);
}

void drawLists(QPainter& p) {
    p.setPen(toolBlack());
    // There are two sheets; the second sits 8 right and 5 down and is drawn over the first.
    for (const auto& [x, y] : {std::pair{8, 2}, std::pair{16, 7}}) {
        p.setBrush(toolWhite());
        p.drawRect(x, y, 24, 27);
        p.setPen(kNavy);
        // Each sheet gets five ruled lines, at y + 5, 9, 13, 17 and 21; the loop stops before y +
        // 25.
        for (int line = y + 5; line < y + 25; line += 4)
            p.drawLine(x + 4, line, x + 19, line);
        // The pen goes back to black so the next sheet's border is black, not navy.
        p.setPen(toolBlack());
    }
}

void drawOpenDoor(QPainter& p) {
    p.setPen(toolBlack());
    p.setBrush(toolBlack());
    p.drawRect(12, 2, 24, 32); // the dark doorway
    p.setBrush(kOlive);
    // The door, swung open towards the viewer.
    p.drawPolygon(QPolygon({QPoint(12, 2), QPoint(24, 6), QPoint(24, 38), QPoint(12, 34)}));
    p.setBrush(kYellow);
    p.drawEllipse(QPoint(21, 20), 1, 1);
    p.setPen(QPen(toolDarkGray(), 2));
    p.drawLine(8, 35, 42, 35); // threshold
}

// One table row: bitmap is the number callers pass, caption is decoded with fromUtf8 on each use,
// and draw paints the picture.
struct Picture {
    int bitmap;
    const char* caption; // UTF-8
    Draw draw;
};

// The table has no entry for 506. find returns the first row with a number, so order matters only
// for a duplicate number.
const std::array<Picture, 17> kPictures = {{
    {501, "Neu", drawTrolley},
    {502, "Öffnen", drawBookcase},
    {503, "Speichern", drawFloppy},
    {504, "Drucken", drawPrinter},
    {505, "Listen", drawLists},
    {507, "Ende", drawOpenDoor},
    {601, "Anlegen", drawBook},
    {602, "Einfügen", drawBooksOnShelf},
    {603, "Löschen", drawWasteBin},
    {604, "Suchen", drawMagnifier},
    {701, "Vorwärts", drawForward},
    {702, "Zurück", drawBack},
    {703, "Gehe zu...", drawRunner},
    {704, "Erstes", drawFirst},
    {705, "Letztes", drawLast},
    {801, "Einrichten", drawShelf},
    {802, "Regal Abbauen", drawTools},
}};

// A linear search over the 17 rows. An unknown number gives nullptr, which both public functions
// turn into a null or empty result.
const Picture* find(int bitmap) {
    for (const Picture& picture : kPictures) {
        if (picture.bitmap == bitmap)
            return &picture;
    }
    return nullptr;
}

} // namespace

QString toolCaption(int bitmap) {
    const Picture* picture = find(bitmap);
    return picture == nullptr ? QString() : QString::fromUtf8(picture->caption);
}

QImage toolPicture(int bitmap, qreal pixelRatio) {
    const Picture* picture = find(bitmap);
    if (picture == nullptr)
        return QImage();
    // side = ceil(50 * ratio), e.g. 63 device pixels at 1.25. With the ratio set on the image, the
    // painter still works in 50 x 50 logical units, so the drawing functions need no scaling.
    const int side = static_cast<int>(std::ceil(50 * pixelRatio));
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    // The light gray fill matches the button face the picture lands on.
    image.fill(toolLightGray());
    QPainter p(&image);
    // save and restore drop any pen, brush, render hint or transform the drawing set, so the
    // caption starts from a plain painter.
    p.save();
    picture->draw(p);
    p.restore();

    // The caption beneath, on two lines where one is too narrow.
    QFont font(QStringLiteral("Liberation Sans"));
    // The 10-pixel size is in logical pixels, so the text scales with the picture.
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(toolBlack());
    const QString caption = QString::fromUtf8(picture->caption);
    const QFontMetrics metrics(font);
    // A caption up to 50 logical pixels wide goes on one line in rows 37..49.
    if (metrics.horizontalAdvance(caption) <= 50) {
        p.drawText(QRect(0, 37, 50, 13), Qt::AlignHCenter | Qt::AlignTop, caption);
    } else {
        // Only "Regal Abbauen" is this long: the word "Regal" goes on the picture.
        const qsizetype blank = caption.indexOf(QLatin1Char(' '));
        p.drawText(QRect(0, 37, 50, 13), Qt::AlignHCenter | Qt::AlignTop, caption.mid(blank + 1));
        p.drawText(QRect(0, 0, 50, 12), Qt::AlignHCenter | Qt::AlignTop, caption.left(blank));
    }
    return image;
}

} // namespace katalox
