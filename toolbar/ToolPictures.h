#pragma once

#include <QImage>
#include <QString>

namespace katalox {

// The pictures of the toolbar buttons, 50 x 50 pixels on the light gray of a
// button face: a drawing above its caption. Numbers 501 to 505 and 507 (the
// library bar), 601 to 604, 701 to 705, 801 and 802 (the work bar); any other
// number gives a null image. The picture is drawn for a screen of the given
// device pixel ratio: 50 x 50 device-independent pixels, as many times finer.
QImage toolPicture(int bitmap, qreal pixelRatio = 1.0);
// The caption the picture shows ("Anlegen", "Regal Abbauen", ...); empty for
// a number without a picture.
QString toolCaption(int bitmap);

} // namespace katalox
