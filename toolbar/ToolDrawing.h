#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

namespace katalox {

// The colours the bars draw with.
inline QColor toolBlack() {
    return QColor(0, 0, 0);
}
inline QColor toolWhite() {
    return QColor(255, 255, 255);
}
inline QColor toolLightGray() {
    return QColor(192, 192, 192);
}
inline QColor toolDarkGray() {
    return QColor(128, 128, 128);
}

// The 8 x 8 graying pattern: a checkerboard of dark gray and white, white
// where x + y is even.
QImage grayingPattern();

// A disabled button's picture as it lands on a face of the colour face at
// point at (client coordinates, where the pattern's origin lies): each
// channel is face AND (pattern OR picture). Where the pattern is white the
// face stays; where it is dark gray only the picture's light parts show. The
// pattern's cells are device-independent pixels, also in a picture drawn for a
// finer screen.
QImage dimmedPicture(const QImage& picture, const QColor& face, QPoint at);

} // namespace katalox
