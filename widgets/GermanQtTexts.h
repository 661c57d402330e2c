#pragma once

#include <QString>

class QCoreApplication;

namespace katalox {

// Where Qt's German texts are looked for: Qt's own translations folder, then
// Debian's.
QString qtTranslationsPath();
// Loads qtbase_de so that Qt's own texts (message box buttons, file and print
// dialogs) appear in German whatever the user's locale. False when missing.
bool installGermanQtTexts(QCoreApplication& app);

} // namespace katalox
