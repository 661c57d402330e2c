#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QWidget>

namespace katalox::testing {

QImage saveScreenshot(QWidget& widget, const QString& folder, const QString& name) {
    QApplication::processEvents();
    QDir().mkpath(folder);
    const QImage image = widget.grab().toImage();
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

int distinctColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

} // namespace katalox::testing
