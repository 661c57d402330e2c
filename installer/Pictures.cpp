/*
 * Paints every installer picture with QPainter into premultiplied ARGB images whose size is in
 * device-independent pixels times the pixel ratio. Drawing coordinates therefore stay in the 32 ×
 * 32 or button space on any screen. animationFrame turns an index into a bomb with a shorter fuse,
 * or into one step of its explosion. buttonFace draws a bevelled border, a symbol and the label,
 * side by side when they fit and stacked otherwise. faceLabel gives the label for both the face
 * and the button text. giveFace hands a button a function that redraws its face for any state,
 * size and ratio.
 */
#include "installer/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace katalox::installer {
namespace {

// The 16 colours of the pictures.
const QColor kBlack(0, 0, 0);
const QColor kDarkGray(128, 128, 128);
const QColor kLightGray(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kDarkRed(128, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 128, 0);
const QColor kBlue(0, 0, 255);
const QColor kDarkBlue(0, 0, 128);
const QColor kBrown(128, 128, 0);

// An image of size device-independent pixels for a screen of pixelRatio.
QImage sized(QSize size, qreal pixelRatio, const QColor& fill) {
    // For example, 32 × 32 at ratio 1.5 gives 48 × 48 pixels. The ratio set on the image makes
    // painters and drawImage treat it as 32 × 32 again.
    QImage image((QSizeF(size) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(fill);
    return image;
}

// A star of n points around centre, radii outer and inner.
QPolygonF star(QPointF centre, int points, double outer, double inner, double turn) {
    QPolygonF polygon;
    // Vertices alternate between the outer and inner radius, pi/points apart, so 2*points vertices
    // go once around the centre, and turn rotates the whole star. With 5 points that is 10
    // vertices, 36 degrees apart.
    for (int i = 0; i < 2 * points; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = turn + std::numbers::pi * i / points;
        polygon << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return polygon;
}

void drawBomb(QPainter& p, double fuseLeft) {
    // The fuse: a curve from the cap, shorter as it burns.
    const QPointF cap(20.5, 10.5);
    QPainterPath fuse(cap);
    fuse.cubicTo(QPointF(23, 4), QPointF(27, 8), QPointF(29, 2));
    // fuseLeft 1 is the whole fuse and 0 is none; the spark sits at this tip in either case.
    const QPointF tip = fuse.pointAtPercent(fuseLeft);
    // At fuseLeft 0 there is no fuse line left to draw.
    if (fuseLeft > 0) {
        QPainterPath burnt(cap);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i)
            burnt.lineTo(fuse.pointAtPercent(fuseLeft * i / steps));
        p.setPen(QPen(kBrown, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(burnt);
    }
    // Body, cap and shine.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawEllipse(QPointF(14, 19), 10.5, 10.5);
    p.setBrush(kDarkGray);
    p.save();
    p.translate(cap);
    p.rotate(-40);
    p.drawRect(QRectF(-3, -2.5, 6, 5));
    p.restore();
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(10, 15), 2.2, 1.6);
    // The spark at the end of the fuse.
    p.setBrush(kRed);
    // A turn of fuseLeft * 6 radians sets the spark's angle from the fuse's length, so it differs
    // from frame to frame.
    p.drawPolygon(star(tip, 5, 3.8, 1.5, fuseLeft * 6));
    p.setBrush(kYellow);
    p.drawEllipse(tip, 1.5, 1.5);
}

void drawExplosion(QPainter& p, int step) {
    // step 0 to 4: the blast grows, then only smoke is left.
    const QPointF centre(16, 17);
    // Steps 0 to 3 grow the blast by 3 units each, giving sizes 7, 10, 13 and 16. The red star's
    // points reach size + 3, which is 19 at step 3.
    if (step < 4) {
        const double size = 7.0 + 3.0 * step;
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawPolygon(star(centre, 9, size + 3, size * 0.55, step * 0.3));
        p.setBrush(kYellow);
        p.drawPolygon(star(centre, 7, size, size * 0.45, step * 0.5 + 0.2));
        p.setBrush(kWhite);
        p.drawEllipse(centre, size * 0.25, size * 0.25);
        // Splinters flying out.
        p.setBrush(kDarkGray);
        for (int i = 0; i < 6; ++i) {
            // Six splinters, 60 degrees apart starting at 0.4 radians, placed one unit beyond the
            // red star's points.
            const double a = std::numbers::pi * i / 3 + 0.4;
            const double r = size + 4.0;
            p.drawRect(QRectF(centre + QPointF(r * std::cos(a), r * std::sin(a)), QSizeF(2, 2)));
        }
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(kLightGray);
        p.drawEllipse(QPointF(11, 19), 6, 5);
        p.drawEllipse(QPointF(20, 16), 7, 6);
        p.setBrush(kDarkGray);
        p.drawEllipse(QPointF(15, 23), 6, 4);
    }
}

// The symbol of a face in a square of side s at its top-left corner.
void drawSymbol(QPainter& p, Face face, QRectF box) {
    const double s = box.width();
    p.save();
    p.translate(box.topLeft());
    // Symbols are drawn in a 16 × 16 space and scaled to the box; an 18-wide box scales them by
    // 1.125.
    p.scale(s / 16.0, s / 16.0);
    switch (face) {
    case Face::Ok: {
        p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2, 8.5), QPointF(6, 13), QPointF(14, 3)}));
        break;
    }
    case Face::Cancel: {
        p.setPen(QPen(kRed, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    }
    case Face::Start: {
        // A floppy disk: case, shutter, label.
        p.setPen(QPen(kBlack, 0.8));
        p.setBrush(kDarkBlue);
        p.drawPolygon(QPolygonF(
            {QPointF(1, 1), QPointF(13, 1), QPointF(15, 3), QPointF(15, 15), QPointF(1, 15)}));
        p.setBrush(kLightGray);
        p.drawRect(QRectF(4, 1, 7, 5));
        p.setBrush(kDarkBlue);
        p.drawRect(QRectF(8.5, 2, 1.5, 3));
        p.setBrush(kWhite);
        p.drawRect(QRectF(3, 8.5, 10, 6.5));
        break;
    }
    case Face::Stop: {
        // A stop sign: a red octagon with a white rim.
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Vertices at odd multiples of pi/8 give the octagon flat edges at its top, bottom and
            // sides.
            const double a = std::numbers::pi * (2 * i + 1) / 8;
            octagon << QPointF(8 + 7.6 * std::cos(a), 8 + 7.6 * std::sin(a));
        }
        p.setPen(QPen(kWhite, 1.0));
        p.setBrush(kRed);
        p.drawPolygon(octagon);
        p.setPen(QPen(kWhite, 1.6));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    }
    }
    p.restore();
}

} // namespace

QImage logoPicture(qreal pixelRatio) {
    QImage image = sized(QSize(32, 32), pixelRatio, Qt::transparent);
    QPainter p(&image);
    // With antialiasing off, the logo's edges keep the listed colours and get no blended pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Cover, two pages bent from the spine, lines of text.
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkRed);
    p.drawPolygon(QPolygonF({QPointF(1, 9), QPointF(16, 12), QPointF(31, 9), QPointF(31, 27),
                             QPointF(16, 30), QPointF(1, 27)}));
    p.setPen(QPen(kBlack, 1));
    p.setBrush(kWhite);
    p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(9, 5), QPointF(15, 8), QPointF(15, 27),
                             QPointF(9, 25), QPointF(3, 25)}));
    p.drawPolygon(QPolygonF({QPointF(17, 8), QPointF(23, 5), QPointF(29, 6), QPointF(29, 25),
                             QPointF(23, 25), QPointF(17, 27)}));
    p.setPen(QPen(kBlue, 1));
    // Five lines per page, at y = 10, 13, 16, 19 and 22. Each slopes one pixel lower toward the
    // spine.
    for (int y = 10; y <= 22; y += 3) {
        p.drawLine(5, y, 13, y + 1);
        p.drawLine(19, y + 1, 27, y);
    }
    return image;
}

QImage animationFrame(int index, qreal pixelRatio) {
    QImage image = sized(QSize(32, 32), pixelRatio, Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int kLastBurning = 39;
    // Indices 0 to 39 are the bomb, with fuseLeft = 1 - index/42: 1 at index 0, about 0.07 at 39.
    // Indices 42 to 54 give explosion steps (index - 42) / 3, from 0 to 4, and step 4 is smoke.
    // That makes 14 bomb frames and 5 explosion frames.
    if (index <= kLastBurning)
        drawBomb(p, 1.0 - static_cast<double>(index) / (kLastBurning + kFrameStep));
    else
        drawExplosion(p, (index - kLastBurning - kFrameStep) / kFrameStep);
    return image;
}

QString faceLabel(Face face) {
    switch (face) {
    case Face::Ok:
        return QStringLiteral("OK");
    case Face::Cancel:
        return QStringLiteral("Abbrechen");
    case Face::Start:
        return QStringLiteral("Start");
    case Face::Stop:
        return QStringLiteral("STOP");
    }
    return {};
}

QImage buttonFace(Face face, FaceState state, QSize size, qreal pixelRatio) {
    QImage image = sized(size, pixelRatio, kLightGray);
    QPainter p(&image);
    const QRect outer(0, 0, size.width(), size.height());
    // A raised border, sunken while pressed; the contents move with it.
    const bool pressed = state == FaceState::Pressed;
    p.setPen(kBlack);
    // A QRect drawn with a one-pixel pen covers one pixel more in width and height, so the frame
    // is shrunk by one to stay inside the image.
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect inner = outer.adjusted(1, 1, -2, -2);
    // Light top and left edges with dark bottom and right edges look raised; swapping them while
    // pressed looks sunken.
    p.setPen(pressed ? kDarkGray : kWhite);
    p.drawLine(inner.topLeft(), inner.topRight());
    p.drawLine(inner.topLeft(), inner.bottomLeft());
    p.setPen(pressed ? kWhite : kDarkGray);
    p.drawLine(inner.bottomLeft(), inner.bottomRight());
    p.drawLine(inner.topRight(), inner.bottomRight());
    if (pressed)
        p.translate(1, 1);

    p.setRenderHint(QPainter::Antialiasing);
    // A 32-high button would allow a 24-pixel symbol, but the cap of 18 applies.
    const int symbol = std::min(size.height() - 8, 18);
    QFont font(QStringLiteral("Liberation Sans"));
    // "Abbrechen", the longest label, gets the smaller font.
    font.setPixelSize(face == Face::Cancel ? 10 : 12);
    font.setBold(true);
    p.setFont(font);
    const QString label = faceLabel(face);
    const int textWidth = p.fontMetrics().horizontalAdvance(label);
    const int textHeight = p.fontMetrics().height();
    const int gap = 3;
    QRect textRect;
    // On a 64-pixel-wide button, symbol and label sit side by side when 18 + 3 + textWidth is at
    // most 58, that is for a label up to 37 pixels wide.
    if (symbol + gap + textWidth <= size.width() - 6) {
        // Symbol and label side by side.
        const int x = (size.width() - symbol - gap - textWidth) / 2;
        drawSymbol(p, face, QRectF(x, (size.height() - symbol) / 2.0, symbol, symbol));
        textRect = QRect(x + symbol + gap, (size.height() - textHeight) / 2, textWidth, textHeight);
    } else {
        // The symbol above a long label.
        const int small = std::max(size.height() - textHeight - 6, 6);
        drawSymbol(p, face, QRectF((size.width() - small) / 2.0, 3, small, small));
        textRect = QRect((size.width() - textWidth) / 2, 3 + small, textWidth, textHeight);
    }
    p.setPen(kBlack);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, label);
    if (state == FaceState::Focused) {
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen dotted(kBlack, 1, Qt::DotLine);
        p.setPen(dotted);
        p.setBrush(Qt::NoBrush);
        // The dotted focus rectangle surrounds the label with 2 pixels to its left and 1 to its
        // right. Clipping it to the area inside the bevel keeps it off the border.
        p.drawRect(textRect.adjusted(-2, 0, 1, 0) & inner.adjusted(1, 1, -1, -1));
    }
    return image;
}

void giveFace(PictureButton& button, Face face) {
    // The button gets the label, a 64 × 32 size and a lambda that captures the face and draws it
    // for whatever state, size and ratio the button asks for.
    button.setFaces(faceLabel(face), QSize(64, 32),
                    [face](FaceState state, QSize size, qreal pixelRatio) {
                        return buttonFace(face, state, size, pixelRatio);
                    });
}

} // namespace katalox::installer
