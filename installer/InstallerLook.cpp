/*
 * Sets the look of the whole application once: the Fusion style, a palette with light gray windows
 * and buttons, black text and white input fields, a 13-pixel Liberation Sans font, and Qt's German
 * texts.
 */
#include "installer/InstallerLook.h"

#include "widgets/GermanQtTexts.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace katalox::installer {

void applyInstallerLook(QApplication& app) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Starting from the style's standard palette keeps every role not set below as Fusion defines
    // it.
    QPalette palette = QApplication::style()->standardPalette();
    const QColor gray(192, 192, 192);
    palette.setColor(QPalette::Window, gray);
    palette.setColor(QPalette::Button, gray);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    QApplication::setPalette(palette);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    QApplication::setFont(font);

    installGermanQtTexts(app);
}

} // namespace katalox::installer
