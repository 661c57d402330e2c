#include "platform/AppSetup.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLibraryInfo>
#include <QPalette>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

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
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void applyCatalogueLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    p.setColor(QPalette::Window, lightGray());
    p.setColor(QPalette::WindowText, black);
    p.setColor(QPalette::Button, lightGray());
    p.setColor(QPalette::ButtonText, black);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
    p.setColor(QPalette::Text, black);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::Light, white);
    p.setColor(QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Dark, darkGray());
    p.setColor(QPalette::Shadow, black);
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, black);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, darkGray());
    p.setColor(QPalette::Disabled, QPalette::Base, lightGray());
    app.setPalette(p);
    // Liberation Sans stands in for the sans-serif screen font of the time.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    app.setFont(font);
}

void giveReadOnlyLook(QWidget& field) {
    QPalette palette = field.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Window));
    field.setPalette(palette);
}

} // namespace katalox
