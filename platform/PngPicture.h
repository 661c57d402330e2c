#pragma once

#include <QImage>
#include <QString>

namespace katalox {

// Reads a PNG picture (a file or a resource) with libpng itself: Qt's reader
// first looks through every image-format plugin installed, which costs the
// window's start more than decoding the picture (pictures of 16 bits a
// channel, which the program has none of, still go through Qt's reader).
// Format_ARGB32; a null image when the file cannot be read or is not a whole
// PNG picture.
QImage readPngPicture(const QString& path);

} // namespace katalox
