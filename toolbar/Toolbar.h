#pragma once

#include "toolbar/ToolItem.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace katalox {

class ToolButton;

// The free area of the parent's client area that the bars have not taken yet:
// left, top, right, bottom in the parent's client coordinates, right and
// bottom exclusive.
struct FreeArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A bar of buttons and gaps read from a "ToolBarData" resource, a child of the
// window it serves. It sits at (-1, -1) of its parent with a one-pixel black
// border, so its top and left border lie outside the parent. A row (placement
// 1) takes the top of the free area, a column the left (2) or right (4) edge;
// the parent asks each bar to place itself whenever it paints (layoutRequest).
// A click on an enabled button hands the button's command number to the
// command sink once the mouse handling is over.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    enum Placement : int { Row = 1, LeftColumn = 2, RightColumn = 4 };
    using CommandSink = std::function<void(int command)>;
    using CommandTexts = std::function<QString(int command)>;

    // Reads folder/resourceName (":/ToolBarData/Toolbar_1"). A resource that is
    // missing or unreadable makes an invalid bar, which stays hidden.
    Toolbar(QWidget* parent, const QString& resourceName, int placement,
            const QString& folder = QStringLiteral(":/ToolBarData"));
    ~Toolbar() override;

    // The item number is not used; bitmap 0 makes a gap of that size.
    virtual std::unique_ptr<ToolItem> createTool(int number, int x, int y, int commandOrSize,
                                                 int bitmap);
    // Enables or disables the first item with that command.
    virtual void enableTool(int command, bool enabled);
    // Moves the position on past the item and widens the bar.
    virtual void advancePosition(int number, QPoint& position, const ToolItem& item);
    virtual void buildTools();
    virtual int placementCode() const { return m_placement; }
    // Lays the items out again for another placement.
    virtual void setPlacement(int placement);

    // Places the bar within the free area and takes its room out of it; apply
    // false only computes.
    void layoutRequest(bool apply, FreeArea& area);

    bool isValid() const { return m_valid; }
    const QString& resourceName() const { return m_resourceName; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    // The item at that position, counting the gaps; nullptr past the end.
    ToolItem* item(int position) const;
    // The buttons in item order, and the one with a command.
    std::vector<ToolButton*> buttons() const;
    ToolButton* buttonFor(int command) const;
    // The button under a point of the bar's client area, or nullptr.
    ToolButton* buttonAt(QPoint clientPoint) const;
    // The item that holds the mouse, or nullptr.
    ToolItem* mouseHolder() const { return m_mouseHolder; }

    void setCommandSink(CommandSink sink) { m_sink = std::move(sink); }
    // The text of a command's menu item, shown as the button's tooltip.
    void setCommandTexts(CommandTexts texts) { m_texts = std::move(texts); }
    QString toolTipFor(int command) const;

    // For the buttons: sends a command after the current event, draws a part
    // of the client area at once or later.
    void postCommand(int command);
    void repaintClientRect(const QRect& rect);
    void invalidateClientRect(const QRect& rect);
    // Point of the widget <-> point of the bar's client area (inside the border).
    static QPoint toClient(QPoint widgetPoint) { return widgetPoint - QPoint(1, 1); }
    static QPoint toWidget(QPoint clientPoint) { return clientPoint + QPoint(1, 1); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placeWindow();

    QString m_resourceName;
    QString m_folder;
    int m_placement;
    bool m_valid = false;
    int m_width = 5;
    int m_height = 5;
    std::vector<std::unique_ptr<ToolItem>> m_items;
    ToolItem* m_mouseHolder = nullptr;
    CommandSink m_sink;
    CommandTexts m_texts;
};

} // namespace katalox
