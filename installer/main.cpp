// The installer: copies the program's files from the folder that holds this
// program into a target folder (KATALOX in the home folder by default).

#include "installer/EmptyCaptions.h"
#include "installer/InstallerLook.h"
#include "installer/InstallerWindow.h"
#include "installer/VersionInstall.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Install"));
    katalox::installer::applyInstallerLook(app);
    katalox::installer::keepEmptyCaptionsEmpty();

    katalox::installer::FileVersionService service;
    katalox::installer::InstallerWindow window(service, katalox::installer::defaultSourceFolder(),
                                               katalox::installer::defaultTargetFolder());
    window.show();
    return app.exec();
}
