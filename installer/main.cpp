// The installer: copies the program's files from the folder that holds this
// program into a target folder (KATALOX in the home folder by default).

#include "InstallerWindow.h"
#include "VersionInstall.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Install"));
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt's own texts (message box buttons) in German.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load(QStringLiteral("qtbase_de"), QStringLiteral("/usr/share/qt6/translations")))
        QApplication::installTranslator(translator);

    katalox::installer::FileVersionService service;
    katalox::installer::InstallerWindow window(
        service, QApplication::applicationDirPath(),
        QDir::homePath() + QStringLiteral("/KATALOX"));
    window.show();
    return app.exec();
}
