/*
 * Sets up the application's fixed look: the Fusion style with deferred toolbar-extension icons, a
 * 13-pixel font and a gray palette. applyCatalogueLook puts all three on the QApplication and
 * hands keepCatalogueLook to setDialogLook. keepCatalogueLook pins the font and palette on one
 * window by marking every property as set, so a theme cannot replace them. giveReadOnlyLook paints
 * an edit's background in the window color.
 */
#include "platform/AppSetup.h"

#include "widgets/ModalDialog.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <utility>

namespace katalox {

namespace {

// An icon made when it is first asked for.
class DeferredIconEngine : public QIconEngine {
public:
    // The engine holds a factory and builds the real icon on the first call to any of its methods.
    // Each method then forwards to that icon.
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    // The icon is painted centered in the given rectangle.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The scale is passed as the device pixel ratio, so QIcon picks the pixmap made for that
        // ratio.
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("katalox-deferred"); }
    // A clone made before first use carries its own copy of the factory and builds its own icon.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    // The factory is cleared after its one call, so each engine object builds its icon at most
    // once.
    const QIcon& icon() {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Fusion, but the arrow of a menu bar or toolbar whose items do not fit is
// read when it is first shown: every menu bar makes one, and reading its
// pictures at the start would load every image-format plugin.
class CatalogueStyle : public QProxyStyle {
public:
    CatalogueStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        // Only the two extension-button icons are deferred; every other icon comes straight from
        // the base style.
        if (which != SP_ToolBarHorizontalExtensionButton &&
            which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // Only the layout direction is kept, in an option owned by the lambda, because the
        // caller's option may be gone by the time the icon is built.
        QStyleOption direction;
        direction.direction = option ? option->direction : QGuiApplication::layoutDirection();
        return QIcon(
            new DeferredIconEngine([base = QPointer<QStyle>(baseStyle()), which, direction] {
                QStyle* style = base ? base.data() : QApplication::style();
                return style->standardIcon(which, &direction, nullptr);
            }));
    }
};

} // namespace

QFont catalogueFont() {
    // Liberation Sans stands in for the sans-serif screen font of the time.
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size, not a point size, keeps the text the same number of pixels on any screen
    // resolution, in step with the fixed pixel layout.
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

QPalette cataloguePalette() {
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
    p.setColor(QPalette::PlaceholderText, darkGray());
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
    // The roles above were set for every color group. These lines override only the Disabled
    // group: gray text, and an edit background like the window's.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, darkGray());
    p.setColor(QPalette::Disabled, QPalette::Base, lightGray());
    return p;
}

void applyCatalogueLook(QApplication& app) {
    app.setStyle(new CatalogueStyle);
    app.setPalette(cataloguePalette());
    app.setFont(catalogueFont());
    setDialogLook([](QWidget& dialog) { keepCatalogueLook(dialog); });
}

void keepCatalogueLook(QWidget& window) {
    // Properties set on the window itself win over the application's; all of
    // them are marked as set, so none is taken from a theme's font or palette.
    QFont font = catalogueFont();
    // Marking every property as resolved makes the window's font count as explicitly set, so
    // nothing falls back to the application or the theme.
    font.setResolveMask(QFont::AllPropertiesResolved);
    window.setFont(font);
    QPalette palette = cataloguePalette();
    // Setting each brush to itself marks it as set in the palette's resolve mask, as the font's
    // mask does above. NoRole is skipped because it is not a color role.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (r != QPalette::NoRole)
                palette.setBrush(g, r, palette.brush(g, r));
        }
    }
    window.setPalette(palette);
}

// Only the Active and Inactive groups get the window color as the background; the Disabled group
// keeps what the field's palette has.
void giveReadOnlyLook(QWidget& field) {
    QPalette palette = field.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, cataloguePalette().color(group, QPalette::Window));
    field.setPalette(palette);
}

} // namespace katalox
