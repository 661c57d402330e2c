/*
 * Draws the faces of the picture buttons into pixmaps and hands them to a button by its number. A
 * bitmap number selects the button and one of the normal, pressed and focused kinds; pictureFace
 * paints a bevelled edge, a vector picture and the button's word beneath it, shifting both while
 * pressed and framing the word when focused. giveNumberedFaces reads a button's number from its
 * objectName and gives it a callback that asks pictureFace for each state at the size and pixel
 * ratio needed.
 */
#include "platform/PictureFaces.h"

#include "platform/AppSetup.h"
#include "widgets/PictureButton.h"

#include <QPainter>
#include <QPainterPath>

namespace katalox {

namespace {

constexpr int kPrinterButton = 201;
constexpr int kEyesButton = 301;

// The raised or sunken edge of a face, two pixels deep, in a black border.
void drawEdge(QPainter& p, const QRectF& r, bool sunken) {
    p.setPen(Qt::NoPen);
    p.setBrush(lightGray());
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The 0.5 offsets put the 1-pixel pen on pixel centres, so the border fills the outermost
    // pixel ring.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor light = sunken ? darkGray() : Qt::white;
    const QColor dark = sunken ? lightGray() : darkGray();
    // Two rings inside the border: on an 84 x 60 face the first runs 1.5 to 82.5 across. Sunken
    // swaps the colours so the dark side is top-left.
    for (int i = 1; i <= 2; ++i) {
        const QRectF e = r.adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5);
        p.setPen(QPen(light, 1));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(QPen(dark, 1));
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
}

// A printer seen from the front, a sheet going in at the back and one coming
// out at the front, in a box of 40 x 30.
void drawPrinter(QPainter& p, QPointF at) {
    p.save();
    p.translate(at);
    p.setPen(QPen(Qt::black, 1));
    // The sheet at the back.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10.5, 0.5, 19, 12));
    // The body with its darker top.
    p.setBrush(QColor(160, 160, 168));
    p.drawRoundedRect(QRectF(2.5, 9.5, 35, 14), 2, 2);
    p.setBrush(QColor(96, 96, 104));
    p.drawRect(QRectF(6.5, 9.5, 27, 3));
    // The slot, the printed sheet and its lines.
    p.setBrush(Qt::black);
    p.drawRect(QRectF(8.5, 18.5, 23, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10.5, 19.5, 19, 10));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    // The last line ends 6 pixels short, at 21.5, like the end of a paragraph.
    for (qreal y : {22.5, 24.5, 26.5})
        p.drawLine(QPointF(12.5, y), QPointF(27.5 - (y == 26.5 ? 6 : 0), y));
    // The lamp.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 192, 0));
    p.drawEllipse(QRectF(31, 14, 3, 3));
    p.restore();
}

// Two eyes looking to the right, in a box of 40 x 30.
void drawEyes(QPainter& p, QPointF at) {
    p.save();
    p.translate(at);
    for (qreal x : {1.0, 21.0}) {
        const QRectF eye(x + 0.5, 8.5, 17, 14);
        QPainterPath white;
        white.addEllipse(eye);
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(white);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 96, 176));
        p.drawEllipse(QPointF(x + 11.5, 15.5), 4.5, 4.5);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(x + 11.5, 15.5), 2.2, 2.2);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x + 10.3, 14.2), 0.9, 0.9);
        // The brow.
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(x + 1, 3, 16, 10), 30 * 16, 120 * 16);
    }
    p.restore();
}

} // namespace

QString pictureWord(int buttonNumber) {
    switch (buttonNumber) {
    case kPrinterButton:
        return QStringLiteral("Drucken");
    case kEyesButton:
        return QStringLiteral("Ansicht");
    default:
        return {};
    }
}

QPixmap pictureFace(int bitmapNumber, QSize size, qreal pixelRatio) {
    // 3201 gives button 201 and kind 3, the pressed face; this split holds for button numbers
    // below 1000.
    const int button = bitmapNumber % 1000;
    const int kind = bitmapNumber / 1000;
    const QString word = pictureWord(button);
    // A button without a word, a kind other than 1, 3 or 5, or an empty size gives a null pixmap.
    if (word.isEmpty() || (kind != 1 && kind != 3 && kind != 5) || size.isEmpty())
        return {};
    const bool pressed = kind == 3;
    const bool focused = kind == 5;

    // The pixmap has device pixels (84 x 60 at ratio 2 gives 168 x 120); the set ratio lets the
    // painter keep working in device-independent pixels.
    QPixmap face(size * pixelRatio);
    face.setDevicePixelRatio(pixelRatio);
    face.fill(Qt::transparent);
    QPainter p(&face);
    // The edge is drawn without antialiasing so its 1-pixel lines stay sharp; antialiasing is
    // switched on for the picture only.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    drawEdge(p, all, pressed);

    // Picture and word move one pixel down and right while pressed.
    const qreal shift = pressed ? 1 : 0;
    QFont font = catalogueFont();
    font.setBold(true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal wordHeight = metrics.height();
    // Picture (30 high), a 2-pixel gap and the word are centred together: on a 60-high face with a
    // word 16 high the picture starts at (60 − 30 − 16 − 2) / 2 = 6 and the word at 38.
    const qreal pictureTop = (size.height() - 30 - wordHeight - 2) / 2;
    // (84 − 40) / 2 = 22 centres the 40-wide picture on an 84-wide face.
    const QPointF pictureAt((size.width() - 40) / 2.0 + shift, pictureTop + shift);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (button == kPrinterButton)
        drawPrinter(p, pictureAt);
    else
        drawEyes(p, pictureAt);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The rectangle spans the full width, shifted as well, so centring moves the word with the
    // picture.
    const QRectF wordRect(shift, pictureTop + 32 + shift, size.width(), wordHeight);
    p.setPen(Qt::black);
    p.drawText(wordRect, Qt::AlignHCenter | Qt::AlignTop, word);
    if (focused) {
        // The frame reaches 3 pixels past the word on each side and 1 above and below it.
        const qreal w = metrics.horizontalAdvance(word) + 6;
        const QRectF around((size.width() - w) / 2, wordRect.top() - 1, w, wordHeight + 2);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Aligned to whole pixels and shrunk by one on the right and bottom, since drawRect with a
        // 1-pixel pen covers one pixel beyond the rectangle's width and height.
        p.drawRect(around.toAlignedRect().adjusted(0, 0, -1, -1));
    }
    return face;
}

void giveNumberedFaces(PictureButton& button) {
    // A name that is not a number gives 0, which has no word, so the button is left as it is.
    const int number = button.objectName().toInt();
    const QString word = pictureWord(number);
    if (word.isEmpty())
        return;
    // Faces are 84 x 60; each state is mapped to its bitmap base and the face painted for the size
    // and pixel ratio the button asks for.
    button.setFaces(word, {84, 60}, [number](FaceState state, QSize size, qreal pixelRatio) {
        const int base = state == FaceState::Pressed   ? 3000
                         : state == FaceState::Focused ? 5000
                                                       : 1000;
        return pictureFace(base + number, size, pixelRatio).toImage();
    });
}

} // namespace katalox
