#pragma once

#include <QPoint>

class QPainter;

namespace katalox {

class Toolbar;

// An item of a toolbar. By itself it is a gap of a size in pixels: never
// drawn, never hit, without a command. Buttons replace every operation.
class ToolItem {
public:
    ToolItem(Toolbar& bar, int size) : m_bar(bar), m_size(size) {}
    virtual ~ToolItem() = default;
    ToolItem(const ToolItem&) = delete;
    ToolItem& operator=(const ToolItem&) = delete;

    virtual int width() const { return m_size; }
    virtual int height() const { return m_size; }
    // point in the bar's client coordinates
    virtual bool hitTest(QPoint) const { return false; }
    // painter in the bar's client coordinates
    virtual void paint(QPainter&) {}
    virtual void beginCapture(QPoint) {}
    virtual void mouseMove(QPoint) {}
    // The mouse button came up at the point; true when the item lets go.
    virtual bool endCapture(QPoint) { return false; }
    virtual bool hasCommand(int) const { return false; }
    virtual void enable(bool) {}
    virtual void setPosition(int, int) {}

protected:
    Toolbar& bar() const { return m_bar; }

private:
    Toolbar& m_bar;
    int m_size;
};

} // namespace katalox
