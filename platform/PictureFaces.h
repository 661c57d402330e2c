#pragma once

#include <QPixmap>

namespace katalox {

class PictureButton;

// The faces of the catalogue's picture buttons, numbered after the button as
// the program's bitmaps are: 1000 + button number for the normal face, 3000 +
// it for the pressed one and 5000 + it for the one with the focus. Each shows
// the button's picture with its word beneath: 201 a printer over "Drucken", 301
// two eyes over "Ansicht". size is in device-independent pixels; the face is
// drawn for the pixel ratio given. A number without a picture gives a null
// pixmap.
QPixmap pictureFace(int bitmapNumber, QSize size, qreal pixelRatio = 1.0);
// The word of a picture button ("Drucken" for 201), empty for other numbers.
QString pictureWord(int buttonNumber);

// Gives a picture button the faces of its number, its objectName ("201"), and
// their word as its text; a button of another number keeps its text.
void giveNumberedFaces(PictureButton& button);

} // namespace katalox
