#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;
class QWidget;

namespace katalox {

// The light gray of the window backgrounds and panels.
inline QColor lightGray() {
    return QColor(192, 192, 192);
}
inline QColor darkGray() {
    return QColor(128, 128, 128);
}

// The font of the program's fixed layouts: Liberation Sans, 13 pixels.
QFont catalogueFont();
// The light gray palette of the program's windows.
QPalette cataloguePalette();
// The Fusion style with the light gray palette and the font of the program;
// every modal dialog keeps them (keepCatalogueLook). (The style is a proxy of
// Fusion that reads some of its pictures late.)
void applyCatalogueLook(QApplication& app);
// The window keeps the program's font and palette, every property of them,
// whatever a desktop theme later sets for the whole application: its layout
// is fixed in pixels and a larger or other font would cut its texts. Qt's own
// standard dialogs (file, print) are left to follow the desktop.
void keepCatalogueLook(QWidget& window);
// A read-only field is drawn on the face colour of the window, not on the white
// of a field that takes input.
void giveReadOnlyLook(QWidget& field);

} // namespace katalox
