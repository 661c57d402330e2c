// The catalogue program: starts the Qt run time with the program's look and
// German Qt texts, shows the main window and runs until it is closed.

#include "mainwindow/MainWindow.h"

#include "platform/AppSetup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString());
    katalox::applyCatalogueLook(app);
    katalox::installGermanQtTexts(app);

    // The window installs the command handlers of all its parts itself.
    katalox::MainWindow window;
    window.show();
    app.exec();
    return 0;
}
