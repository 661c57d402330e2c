#pragma once

// What a desktop theme (a platform theme such as qt6ct) does once a program
// runs: it gives the whole application its own font and palette. While an
// object of this class lives, the application has a large serif font and a
// dark palette; the program's look comes back when it goes.

#include <QApplication>
#include <QFont>
#include <QPalette>

namespace katalox::testing {

class DesktopTheme {
public:
    DesktopTheme() : m_font(QApplication::font()), m_palette(QApplication::palette()) {
        QFont large(QStringLiteral("DejaVu Serif"));
        large.setPixelSize(20);
        large.setBold(true);
        QApplication::setFont(large);
        QApplication::setPalette(QPalette(QColor(45, 45, 50)));
    }
    ~DesktopTheme() {
        QApplication::setFont(m_font);
        QApplication::setPalette(m_palette);
    }
    DesktopTheme(const DesktopTheme&) = delete;
    DesktopTheme& operator=(const DesktopTheme&) = delete;

private:
    QFont m_font;
    QPalette m_palette;
};

} // namespace katalox::testing
