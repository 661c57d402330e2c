/*
 * Builds an 8 x 8 checkerboard and uses it to dim a picture. Each output pixel is the face colour
 * ANDed with the pattern pixel ORed with the source pixel, and its alpha is forced opaque.
 */
#include "toolbar/ToolDrawing.h"

namespace katalox {

QImage grayingPattern() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, ((x + y) % 2 == 0 ? toolWhite() : toolDarkGray()).rgb());
    return pattern;
}

QImage dimmedPicture(const QImage& picture, const QColor& face, QPoint at) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const QImage pattern = grayingPattern();
    const QRgb destination = face.rgb() & 0xFFFFFFu;
    const qreal ratio = picture.devicePixelRatio();
    QImage result(source.size(), QImage::Format_RGB32);
    result.setDevicePixelRatio(ratio);
    for (int y = 0; y < source.height(); ++y) {
        // Dividing by the ratio keeps each pattern cell one device-independent pixel: at ratio 2,
        // rows 6 and 7 both give 3. The & 7 keeps the index in 0..7.
        const int py = (at.y() + static_cast<int>(y / ratio)) & 7;
        for (int x = 0; x < source.width(); ++x) {
            const int px = (at.x() + static_cast<int>(x / ratio)) & 7;
            const QRgb pat = pattern.pixel(px, py) & 0xFFFFFFu;
            const QRgb src = source.pixel(x, y) & 0xFFFFFFu;
            result.setPixel(x, y, 0xFF000000u | (destination & (pat | src)));
        }
    }
    return result;
}

} // namespace katalox
