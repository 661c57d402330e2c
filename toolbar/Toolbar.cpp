/*
 * Implements the toolbar widget. The constructor reads the bar's data from a resource and builds
 * gaps and buttons into m_items, while advancePosition lays them out and grows the bar. Later,
 * layoutRequest fits the bar to the parent's free area. Painting, tooltips and mouse events reach
 * the items in client coordinates, one pixel inside the border, and the item hit by a press holds
 * the mouse until it lets go. Commands reach the sink through a zero-delay timer, and an installed
 * accessibility factory exposes each bar and its buttons.
 */
#include "toolbar/Toolbar.h"

#include "toolbar/ToolButton.h"
#include "toolbar/ToolDrawing.h"
#include "toolbar/ToolPictures.h"
#include "toolbar/ToolbarData.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <map>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initToolbarResources() {
    // Makes the compiled toolbars resources available before any bar opens its data file.
    Q_INIT_RESOURCE(toolbars);
}

namespace katalox {

namespace {

// A button as assistive technology sees it: a push button named after its
// caption, enabled as the button, whose press action sends its command.
class ToolButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Keeps only a QPointer to the bar and the command, and looks the button up again on every
    // call. A destroyed bar, or a command no longer on it, therefore gives an invalid interface
    // rather than a stale button.
    ToolButtonAccessible(Toolbar* bar, int command) : m_bar(bar), m_command(command) {}

    bool isValid() const override { return !m_bar.isNull() && button() != nullptr; }
    // It has no QObject of its own; window, rect and state are all derived from the bar.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_bar.isNull() ? nullptr : m_bar->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        const ToolButton* b = button();
        if (b == nullptr)
            return QString();
        switch (t) {
        case QAccessible::Name:
            return b->caption();
        case QAccessible::Description:
            return m_bar->toolTipFor(m_command);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const ToolButton* b = button();
        if (b == nullptr)
            return QRect();
        // The button's rectangle is in client coordinates; it is shifted one pixel into widget
        // coordinates, then mapped to the screen.
        const QRect local(Toolbar::toWidget(b->rect().topLeft()), b->rect().size());
        return QRect(m_bar->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PushButton; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const ToolButton* b = button();
        // A missing button counts as disabled.
        if (b == nullptr || !b->isEnabled())
            s.disabled = true;
        if (b != nullptr && b->isPressed())
            s.pressed = true;
        if (m_bar.isNull() || !m_bar->isVisible())
            s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Acts only on the press action of an enabled button, and posts the command so it runs after
    // the current event, as a click's would.
    void doAction(const QString& name) override {
        const ToolButton* b = button();
        if (name == pressAction() && b != nullptr && b->isEnabled())
            m_bar->postCommand(m_command);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ToolButton* button() const { return m_bar.isNull() ? nullptr : m_bar->buttonFor(m_command); }

    QPointer<Toolbar> m_bar;
    int m_command;
};

// The bar as assistive technology sees it: a tool bar whose children are its
// buttons (gaps are not shown).
class ToolbarAccessible : public QAccessibleWidget {
public:
    explicit ToolbarAccessible(Toolbar* bar) : QAccessibleWidget(bar, QAccessible::ToolBar) {}
    // Unregisters each button interface this object created; the map holds their ids, not the
    // objects.
    ~ToolbarAccessible() override {
        for (const auto& [command, id] : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Counts buttons only, so child index i is the i-th button, not the i-th item: items gap,
    // button, button give a count of 2.
    int childCount() const override { return static_cast<int>(bar()->buttons().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<ToolButton*> buttons = bar()->buttons();
        if (index < 0 || index >= static_cast<int>(buttons.size()))
            return nullptr;
        const int command = buttons[static_cast<std::size_t>(index)]->command();
        // Interfaces are created lazily and cached by command, so asking twice gives the same
        // registered interface. The map is mutable because child is const.
        auto it = m_children.find(command);
        if (it == m_children.end()) {
            auto* iface = new ToolButtonAccessible(bar(), command);
            it = m_children.emplace(command, QAccessible::registerAccessibleInterface(iface)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            // A linear search through child(), which may create interfaces for buttons not yet
            // asked for.
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            // x and y are screen coordinates, matching rect, which the button interfaces report in
            // global coordinates.
            if (c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

private:
    Toolbar* bar() const { return static_cast<Toolbar*>(widget()); }

    mutable std::map<int, QAccessible::Id> m_children;
};

QAccessibleInterface* toolbarAccessibleFactory(const QString& className, QObject* object) {
    // Matches the class name including its namespace, which is the form the meta object reports
    // for Toolbar.
    if (className == QLatin1String("katalox::Toolbar") && object != nullptr &&
        object->isWidgetType())
        return new ToolbarAccessible(static_cast<Toolbar*>(object));
    return nullptr;
}

} // namespace

Toolbar::Toolbar(QWidget* parent, const QString& resourceName, int placement, const QString& folder)
    : QWidget(parent), m_resourceName(resourceName), m_folder(folder), m_placement(placement) {
    // The function-local static runs the lambda once, on the first bar constructed. Resources are
    // initialised and the factory installed only once per process.
    static const bool once = [] {
        initToolbarResources();
        QAccessible::installFactory(toolbarAccessibleFactory);
        return true;
    }();
    (void)once;
    setObjectName(resourceName);
    setAccessibleName(resourceName);
    // This is allowed because paintEvent fills the whole rectangle before drawing anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    setFocusPolicy(Qt::NoFocus);
    // A 5 x 5 placeholder at (-1, -1) until buildTools has measured the items.
    setGeometry(-1, -1, 5, 5);
    m_items.reserve(8);
    buildTools();
    // An invalid bar keeps the placeholder size and is hidden.
    if (m_valid)
        placeWindow();
    else
        hide();
}

Toolbar::~Toolbar() = default;

void Toolbar::placeWindow() {
    setGeometry(-1, -1, m_width, m_height);
}

void Toolbar::buildTools() {
    QFile file(m_folder + QLatin1Char('/') + m_resourceName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_valid = false;
        return;
    }
    const std::optional<std::vector<ToolbarEntry>> entries = readToolbarData(file.readAll());
    if (!entries) {
        m_valid = false;
        return;
    }
    m_valid = true;
    // Items start 2 pixels inside the client area, and numbers count from 1 over every entry.
    QPoint position(2, 2);
    int number = 1;
    for (const ToolbarEntry& e : *entries) {
        std::unique_ptr<ToolItem> item =
            createTool(number, position.x(), position.y(), e.commandOrSize, e.bitmap);
        // An override may return no item. It is skipped and does not move the position, but the
        // number still advances.
        if (item) {
            advancePosition(number, position, *item);
            m_items.push_back(std::move(item));
        }
        ++number;
    }
    // Adds the margins. A row ends h + 8 tall for its tallest item h and stays 13 wide until
    // layoutRequest stretches it; a column likewise gets its widest item plus 8 and a height of
    // 13.
    m_width += 8;
    m_height += 8;
}

std::unique_ptr<ToolItem> Toolbar::createTool(int, int x, int y, int commandOrSize, int bitmap) {
    // Bitmap 0 makes a gap whose size is commandOrSize. Any other bitmap makes a button with that
    // command and the caption from the picture table, which is empty for an unknown bitmap.
    if (bitmap == 0)
        return std::make_unique<ToolItem>(*this, commandOrSize);
    return std::make_unique<ToolButton>(*this, x, y, commandOrSize, bitmap, toolCaption(bitmap));
}

void Toolbar::advancePosition(int, QPoint& position, const ToolItem& item) {
    // A row moves right and grows only in height; a column moves down and grows only in width. Any
    // other placement code leaves the position unchanged, so every item lands on (2, 2).
    switch (m_placement) {
    case Row:
        position.rx() += item.width();
        m_height = std::max(m_height, item.height());
        break;
    case LeftColumn:
    case RightColumn:
        position.ry() += item.height();
        m_width = std::max(m_width, item.width());
        break;
    default:
        break;
    }
}

void Toolbar::enableTool(int command, bool enabled) {
    for (const auto& item : m_items) {
        // Only the first matching item changes; a later item with the same command keeps its
        // state.
        if (item->hasCommand(command)) {
            item->enable(enabled);
            return;
        }
    }
}

void Toolbar::setPlacement(int placement) {
    m_placement = placement;
    // Starts again from the constructor's sizes and replays the layout, so the new placement gets
    // the sizes buildTools would give it.
    m_width = 5;
    m_height = 5;
    QPoint position(2, 2);
    int number = 1;
    for (const auto& item : m_items) {
        // Each position is set before advancing, so an item gets the point where the previous one
        // ended.
        item->setPosition(position.x(), position.y());
        advancePosition(number++, position, *item);
    }
    m_width += 8;
    m_height += 8;
    if (m_valid)
        placeWindow();
}

void Toolbar::layoutRequest(bool apply, FreeArea& area) {
    // An invalid bar neither moves nor takes room from the area.
    if (!m_valid)
        return;
    // The window's rectangle in the parent's client coordinates.
    const int wLeft = x();
    const int wTop = y();
    const int wRight = x() + width();
    const int wBottom = y() + height();
    switch (m_placement) {
    case Row:
        // The row stays at (-1, -1) and is stretched to a width of area.right - wLeft + 1, e.g.
        // 642 for area.right 640 and wLeft -1.
        if (apply && wRight != area.right) {
            setGeometry(-1, -1, area.right - wLeft + 1, height());
            // When the row widens, only the new strip is repainted. The strip starts two columns
            // left of the old right edge, so the old border column is redrawn as interior.
            if (wRight < area.right)
                update(QRect(QPoint(wRight - wLeft - 2, -1),
                             QPoint(area.right - wLeft + 1 - 1, wBottom - wTop + 1 - 1)));
        }
        // Everything above the row's bottom edge is taken out of the free area.
        area.top = std::max(area.top, wBottom);
        break;
    case LeftColumn:
    case RightColumn: {
        const int barWidth = wRight - wLeft;
        // A left column starts at area.left and a right one is pushed against area.right. Both sit
        // one pixel up and left of x0, so their border overlaps the neighbour's. For example,
        // area.right 640 and barWidth 60 give x0 582, n.left 581 and n.right 641.
        const int x0 = m_placement == LeftColumn ? area.left : area.right - barWidth + 2;
        const FreeArea n{x0 - 1, area.top - 1, x0 - 1 + barWidth, area.bottom};
        // The height becomes area.bottom - area.top + 2. A bar that moved is repainted in full;
        // one that only grew is repainted from two rows above its old bottom edge.
        if (apply && wBottom != area.bottom) {
            setGeometry(n.left, n.top, barWidth, n.bottom - n.top + 1);
            if (wLeft != n.left || wTop != n.top)
                update();
            else if (wBottom < n.bottom)
                update(QRect(QPoint(n.left - wLeft - 1, wBottom - wTop - 2),
                             QPoint(n.right - wLeft - 1, n.bottom - wTop - 1)));
        }
        // A left column raises area.left to its right edge; a right column lowers area.right to
        // its left edge.
        if (m_placement == LeftColumn)
            area.left = std::max(area.left, n.right);
        else
            area.right = std::min(area.right, n.left);
        break;
    }
    default:
        break;
    }
}

ToolItem* Toolbar::item(int position) const {
    if (position < 0 || position >= itemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(position)].get();
}

std::vector<ToolButton*> Toolbar::buttons() const {
    std::vector<ToolButton*> result;
    for (const auto& item : m_items) {
        // dynamic_cast drops gaps and any other item that is not a ToolButton.
        if (auto* button = dynamic_cast<ToolButton*>(item.get()))
            result.push_back(button);
    }
    return result;
}

ToolButton* Toolbar::buttonFor(int command) const {
    for (const auto& item : m_items) {
        // Returns nullptr if the first item with that command is not a ToolButton, even when a
        // later one is.
        if (item->hasCommand(command))
            return dynamic_cast<ToolButton*>(item.get());
    }
    return nullptr;
}

ToolButton* Toolbar::buttonAt(QPoint clientPoint) const {
    for (const auto& item : m_items) {
        // The first item whose hitTest accepts the point decides, so an overlap goes to the
        // earlier item; a plain gap never matches.
        if (item->hitTest(clientPoint))
            return dynamic_cast<ToolButton*>(item.get());
    }
    return nullptr;
}

QString Toolbar::toolTipFor(int command) const {
    // Empty when no texts function is set; event treats empty text as no tooltip.
    return m_texts ? m_texts(command) : QString();
}

void Toolbar::postCommand(int command) {
    // Like a posted message: the command runs after the mouse handling.
    QTimer::singleShot(0, this, [this, command] {
        if (m_sink)
            m_sink(command);
    });
}

void Toolbar::repaintClientRect(const QRect& rect) {
    // Client rectangles move one pixel right and down into widget coordinates, past the border.
    repaint(rect.translated(1, 1));
}

void Toolbar::invalidateClientRect(const QRect& rect) {
    update(rect.translated(1, 1));
}

bool Toolbar::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        // help->pos() is in widget coordinates, while buttonAt expects client ones.
        const ToolButton* button = buttonAt(toClient(help->pos()));
        const QString text = button != nullptr ? toolTipFor(button->command()) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            // With no text, any shown tooltip is hidden. The method still returns true, so
            // QWidget's own tooltip handling does not run.
            e->ignore();
        } else {
            const QRect area(toWidget(button->rect().topLeft()), button->rect().size());
            // Passing the button's rectangle makes the tooltip close when the mouse leaves that
            // button.
            QToolTip::showText(help->globalPos(), text, this, area);
        }
        return true;
    }
    return QWidget::event(e);
}

void Toolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The window: light gray background and a one-pixel black border.
    p.fillRect(rect(), toolLightGray());
    p.setPen(toolBlack());
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    // The client area lies inside the border.
    p.setClipRect(QRect(1, 1, width() - 2, height() - 2));
    p.translate(1, 1);
    p.setPen(toolWhite());
    // Draws a white line along the client area's top row, under the items drawn next.
    p.drawLine(0, 0, width(), 0);
    for (const auto& item : m_items)
        item->paint(p);
}

void Toolbar::mousePressEvent(QMouseEvent* event) {
    // Only the left button starts a capture.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = toClient(event->position().toPoint());
    // Cleared first, so a press on no item leaves no holder from an earlier press.
    m_mouseHolder = nullptr;
    for (const auto& item : m_items) {
        if (item->hitTest(p)) {
            m_mouseHolder = item.get();
            break;
        }
    }
    if (m_mouseHolder != nullptr)
        m_mouseHolder->beginCapture(p);
}

void Toolbar::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking is off, so moves arrive only while a mouse button is held, and they go only
    // to the holder.
    if (m_mouseHolder != nullptr)
        m_mouseHolder->mouseMove(toClient(event->position().toPoint()));
}

void Toolbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_mouseHolder == nullptr)
        return;
    // The holder stays set when endCapture returns false, and it keeps receiving moves.
    if (m_mouseHolder->endCapture(toClient(event->position().toPoint())))
        m_mouseHolder = nullptr;
}

} // namespace katalox
