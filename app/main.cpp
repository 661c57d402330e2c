#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BUCHWART  V 2.2"));
    window.setGeometry(0, 0, 640, 480);
    window.show();
    return app.exec();
}
