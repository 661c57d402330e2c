/*
 * Builds the About dialog and paints its pictures in code: an emblem of books on a shelf above an
 * open book, and a bookworm reading an open book that can be mirrored. Both painters draw into a
 * transparent square pixmap from squarePixmap. Each scales a fixed design grid (72 units for the
 * emblem, 56 for the bookworm) to the requested size, so the shape coordinates stay the same at
 * every size. drawOpenBook is shared by both pictures. createAboutBox sets up the form, fills the
 * emblem and the two bookworm icons at the dialog's device pixel ratio, and connects OK to accept.
 */
#include "dialogs/AboutBox.h"

#include "ui_ABOUTBOX.h"

#include <QDialog>
#include <QPainter>
#include <QPainterPath>

namespace katalox {
namespace {

// An open book seen from the front, in a box of the given width whose spine
// stands at cx; pages are drawn with a few ruled text lines.
void drawOpenBook(QPainter& p, qreal cx, qreal top, qreal halfWidth, qreal height) {
    const QColor cover(128, 32, 32);
    const QColor page(252, 250, 240);
    // The spine sits lower than the outer page corners by dip; for the emblem's book of height 14
    // that is 2.52 units.
    const qreal dip = height * 0.18;
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(cover);
    QPolygonF coverShape;
    // The cover is 2 units wider on each side and 2 to 3 units lower than the pages, so its edge
    // still shows once the pages are painted over it.
    coverShape << QPointF(cx - halfWidth - 2, top + 2) << QPointF(cx, top + dip + 3)
               << QPointF(cx + halfWidth + 2, top + 2)
               << QPointF(cx + halfWidth + 2, top + height + 2)
               << QPointF(cx, top + height + dip + 3)
               << QPointF(cx - halfWidth - 2, top + height + 2);
    p.drawPolygon(coverShape);
    p.setBrush(page);
    // side -1 draws the left page and +1 the right, mirrored about the spine at cx.
    for (int side : {-1, 1}) {
        QPainterPath leaf;
        leaf.moveTo(cx, top + dip);
        leaf.quadTo(cx + side * halfWidth * 0.5, top - dip * 0.6, cx + side * halfWidth, top);
        leaf.lineTo(cx + side * halfWidth, top + height);
        leaf.quadTo(cx + side * halfWidth * 0.5, top + height - dip * 0.6, cx, top + height + dip);
        leaf.closeSubpath();
        p.drawPath(leaf);
        // save/restore keeps the grey pen of the ruled lines away from the next page's black
        // outline.
        p.save();
        p.setPen(QPen(QColor(150, 150, 150), 1.0));
        // Lines start at 30% of the height, step 16% and stop before 90%: with height 14 they fall
        // at 4.2, 6.44, 8.68 and 10.92, four per page.
        for (qreal y = top + height * 0.3; y < top + height * 0.9; y += height * 0.16) {
            const qreal x0 = cx + side * halfWidth * 0.18;
            const qreal x1 = cx + side * halfWidth * 0.85;
            // The inner end is lowered by half the dip, so each line follows the page down towards
            // the spine.
            p.drawLine(QPointF(x0, y + dip * 0.5), QPointF(x1, y));
        }
        p.restore();
    }
}

} // namespace

namespace {

// A square pixmap of size device-independent pixels for a screen of pixelRatio.
QPixmap squarePixmap(int size, qreal pixelRatio) {
    // The pixel size is the logical size times the ratio, so 48 at ratio 1.5 gives 72×72 pixels;
    // the stored ratio makes it count as 48×48 again.
    QPixmap pm((QSizeF(size, size) * pixelRatio).toSize());
    pm.setDevicePixelRatio(pixelRatio);
    pm.fill(Qt::transparent);
    return pm;
}

// The bookworm at 1x and at the screen's ratio, so the icon is sharp on both.
QIcon bookwormIcon(int size, bool facingLeft, qreal screenRatio) {
    // A second pixmap is added only for a ratio other than 1.0, since at 1.0 it would repeat the
    // first.
    QIcon icon(paintBookworm(size, facingLeft, 1.0));
    if (screenRatio != 1.0)
        icon.addPixmap(paintBookworm(size, facingLeft, screenRatio));
    return icon;
}

} // namespace

QPixmap paintEmblem(int size, qreal pixelRatio) {
    QPixmap pm = squarePixmap(size, pixelRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 72.0, size / 72.0);

    // The shelf board with its books.
    const QColor colours[] = {QColor(30, 70, 150),  QColor(170, 40, 40),  QColor(40, 120, 60),
                              QColor(200, 150, 30), QColor(110, 60, 140), QColor(30, 120, 130),
                              QColor(160, 80, 30)};
    const int heights[] = {26, 22, 28, 20, 25, 23, 27};
    const int widths[] = {8, 7, 9, 6, 8, 7, 8};
    // Seven books stand on y = 36 from x = 8 with half-unit gaps, ending at 64.5 (53 units of
    // width plus seven gaps), inside the board from 4 to 68.
    qreal x = 8;
    p.setPen(QPen(Qt::black, 1.0));
    for (int i = 0; i < 7; ++i) {
        const QRectF book(x, 36 - heights[i], widths[i], heights[i]);
        p.setBrush(colours[i]);
        // The sixth book is drawn upward from its bottom-left corner and turned 14 degrees
        // clockwise, so it stays on the shelf while its top tips towards the seventh.
        if (i == 5) {
            // one book leans against its neighbour
            p.save();
            p.translate(book.bottomLeft());
            p.rotate(14);
            p.drawRect(QRectF(0, -heights[i], widths[i], heights[i]));
            p.restore();
        } else {
            p.drawRect(book);
            p.save();
            p.setPen(QPen(QColor(255, 230, 150), 1.0));
            // Only upright books get the light band 4 units below their top.
            p.drawLine(QPointF(x + 1.5, book.top() + 4),
                       QPointF(x + widths[i] - 1.5, book.top() + 4));
            p.restore();
        }
        // x advances past the leaning book too, so the next book keeps its place.
        x += widths[i] + 0.5;
    }
    // The board is drawn after the books, so it covers their bottom edges along y = 36.
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(4, 36, 64, 4));

    drawOpenBook(p, 36, 48, 28, 14);
    return pm;
}

QPixmap paintBookworm(int size, bool facingLeft, qreal pixelRatio) {
    QPixmap pm = squarePixmap(size, pixelRatio);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 56.0, size / 56.0);
    // Moving the origin to the right edge and then flipping x maps x to 56 - x, so the whole
    // picture faces the other way.
    if (facingLeft) {
        p.translate(56, 0);
        p.scale(-1, 1);
    }

    drawOpenBook(p, 28, 36, 24, 12);

    // The worm crawls out of the book's spine towards the right-hand page.
    const QPointF body[] = {{18, 40}, {20, 34}, {24, 30}, {29, 28}, {34, 27}, {38, 24}};
    p.setPen(QPen(QColor(30, 90, 20), 1.0));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? QColor(120, 200, 70) : QColor(100, 180, 55));
        const qreal r = 3.4 + i * 0.35;
        p.drawEllipse(body[i], r, r);
    }
    // head
    const QPointF head(42, 18);
    p.setBrush(QColor(130, 210, 80));
    p.drawEllipse(head, 7.5, 7.0);
    // reading glasses
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(QPen(Qt::black, 1.0));
    p.drawEllipse(QPointF(40, 17), 2.6, 2.6);
    p.drawEllipse(QPointF(46, 17), 2.6, 2.6);
    p.drawLine(QPointF(42.6, 17), QPointF(43.4, 17));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(40.6, 17.4), 0.9, 0.9);
    p.drawEllipse(QPointF(46.6, 17.4), 0.9, 0.9);
    // smile
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the arc runs 140 degrees from 200 to 340, the
    // lower part of the ellipse.
    p.drawArc(QRectF(40, 19, 6, 4), 200 * 16, 140 * 16);
    return pm;
}

std::unique_ptr<QDialog> createAboutBox(QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    Ui::AboutBoxForm form;
    form.setupUi(dialog.get());
    const qreal ratio = dialog->devicePixelRatioF();
    form.emblem->setPixmap(paintEmblem(form.emblem->width(), ratio));
    // Both bookworms take the first one's icon size; the second is mirrored.
    const int iconSide = form.bookworm1->iconSize().width();
    form.bookworm1->setIcon(bookwormIcon(iconSide, false, ratio));
    form.bookworm2->setIcon(bookwormIcon(iconSide, true, ratio));
    QObject::connect(form.button1, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    return dialog;
}

} // namespace katalox
