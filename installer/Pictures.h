#pragma once

// The installer's pictures, drawn in the 16 colours of the old screens: the
// logo, the 19 animation frames and the faces of its picture buttons. Each is
// drawn for a screen of the given device pixel ratio: its size is in
// device-independent pixels, its lines as many times finer.

#include "widgets/PictureButton.h"

#include <QImage>
#include <QSize>

namespace katalox::installer {

// "Logo": an open book, 32 × 32.
QImage logoPicture(qreal pixelRatio = 1.0);

// Animation frame 600 + index (index 0, 3, ..., 54), 32 × 32: a bomb whose
// fuse burns down (600 to 639), then its explosion (642 to 654).
QImage animationFrame(int index, qreal pixelRatio = 1.0);
inline constexpr int kFirstFrame = 600;
inline constexpr int kLastFrameIndex = 54;
inline constexpr int kFrameStep = 3;

enum class Face { Ok, Cancel, Start, Stop };

// The face of a picture button at the button's size, with its label drawn in.
QImage buttonFace(Face face, FaceState state, QSize size, qreal pixelRatio = 1.0);
// The label drawn on a face ("OK", "Abbrechen", "Start", "STOP").
QString faceLabel(Face face);
// Gives a picture button this face, drawn for 64 × 32, and its label.
void giveFace(PictureButton& button, Face face);

} // namespace katalox::installer
