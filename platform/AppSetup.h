#pragma once

#include <QColor>
#include <QString>

class QApplication;
class QCoreApplication;
class QWidget;

namespace katalox {

// The light gray of the window backgrounds and panels.
inline QColor lightGray() {
    return QColor(192, 192, 192);
}
inline QColor darkGray() {
    return QColor(128, 128, 128);
}

// Where Qt's German texts are looked for: Qt's own translations folder, then
// Debian's.
QString qtTranslationsPath();
// Loads qtbase_de so that Qt's own texts (message box buttons, file and print
// dialogs) appear in German whatever the user's locale. False when missing.
bool installGermanQtTexts(QCoreApplication& app);
// The Fusion style with the light gray palette and the font of the program.
void applyCatalogueLook(QApplication& app);
// A read-only field is drawn on the face colour of the window, not on the white
// of a field that takes input.
void giveReadOnlyLook(QWidget& field);

} // namespace katalox
