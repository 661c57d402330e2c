// The catalogue program: starts the Qt run time with the program's look and
// German Qt texts, shows the main window (opening the works file given as
// argument) and runs until it is closed.

#include "mainwindow/MainWindow.h"

#include "platform/AppSetup.h"
#include "platform/FontSetupAhead.h"
#include "platform/SessionBusAutolaunch.h"
#include "widgets/GermanQtTexts.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before Qt starts, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("katalox %s\n", KATALOX_VERSION);
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return 0;
        std::perror("katalox: the output cannot be written");
        return 1;
    }
    // The font configuration loads while Qt and the X connection start.
    katalox::FontSetupAhead fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString());
    // Wayland compositors match the window to katalox.desktop by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("katalox"));
    katalox::applyCatalogueLook(app);
    katalox::installGermanQtTexts(app);

    fonts.wait(); // before the window's first text
    // Before the first accessible name, which connects to the session bus.
    katalox::SessionBusAutolaunch::startAccessibilityWithoutLaunch();
    // The window dispatches every command through the command table itself.
    katalox::MainWindow window;
    window.show();
    // A works file named at start (the desktop entry passes one) is opened
    // once the window is up.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        QTimer::singleShot(0, &window,
                           [&window, file = arguments.at(1)] { window.openLibraryFile(file); });
    app.exec();
    return 0;
}
