#pragma once

// Pictures of windows for a person to look at, written to the build folder.

#include <QImage>
#include <QString>

class QWidget;

namespace katalox::testing {

// Lets pending paints run, grabs the widget and saves it as folder/name.png.
QImage saveScreenshot(QWidget& widget, const QString& folder, const QString& name);

// The number of different colours among every second pixel of every second
// row: a blank window has one or two, a drawn one many.
int distinctColours(const QImage& image);

} // namespace katalox::testing
