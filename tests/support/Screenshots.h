#pragma once

// Pictures of windows for a person to look at, written to the build folder.

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

class QWidget;

namespace katalox::testing {

// Lets pending paints run, grabs the widget and saves it as folder/name.png.
QImage saveScreenshot(QWidget& widget, const QString& folder, const QString& name);

// The number of different colours among every second pixel of every second
// row: a blank window has one or two, a drawn one many.
int distinctColours(const QImage& image);

// A picture drawn for a screen of device pixel ratio 2 beside the same picture
// drawn at ratio 1: twice the device pixels each way, the same picture when
// every 2 x 2 block is averaged, and finer than the 1x picture with its pixels
// doubled (lines and letters drawn at the device's resolution).
::testing::AssertionResult drawnSharpAtTwo(const QImage& one, const QImage& two);

// The width in device pixels of the dark (gray below 64) run that starts at
// the top of the picture in column x: a one-pixel frame line drawn for ratio 2
// is two device pixels wide, not a blurred band.
int darkRunFromTop(const QImage& image, int x);

} // namespace katalox::testing
