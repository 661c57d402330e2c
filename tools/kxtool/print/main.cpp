// kxtool-print: the printing of `kxtool print`, a program of its own so that
// kxtool's other commands start without Qt. kxtool starts it with its own
// arguments after "print".
#include "tools/kxtool/print/PrintTool.h"

#include "printsupport/QtPrintSupport.h"
#include "widgets/MessageBox.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    kxtool::Io io{std::cout, std::cerr};
    kxtool::PrintTool tool(io);
    if (const int code = tool.prepare(kxtool::Args(argv + 1, argv + argc)))
        return code;
    // Nobody sees the progress window of the printouts: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about its surroundings are not the command's output; only
    // what stops it is said.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "kxtool: " << text.toStdString() << '\n';
    });
    QApplication app(argc, argv);
    katalox::useLinkedPrintSupport(katalox::qtPrintSupport());
    // A message box would wait for an answer nobody gives: it becomes a line.
    katalox::setMessageResponder([&io](const katalox::MessageRequest& request) {
        io.err << "kxtool: " << request.text.toStdString() << '\n';
        return katalox::MessageAnswer::Ok;
    });
    return tool.print();
}
