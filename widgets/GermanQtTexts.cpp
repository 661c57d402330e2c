/*
 * Loads Qt's German catalogue into a translator parented to the application, looking first in Qt's
 * own translations folder and otherwise in a fixed system folder.
 */
#include "widgets/GermanQtTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace katalox {

QString qtTranslationsPath() {
    const QString qtPath = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (QFileInfo::exists(qtPath + QStringLiteral("/qtbase_de.qm")))
        return qtPath;
    return QStringLiteral("/usr/share/qt6/translations");
}

bool installGermanQtTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), qtTranslationsPath())) {
        // The translator already has app as parent, so it is deleted at once to leave no idle
        // child behind on a failed load.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace katalox
