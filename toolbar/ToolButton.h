#pragma once

#include "toolbar/ToolItem.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace katalox {

// A button of a toolbar: its picture in a raised (or pressed) frame; a click
// sends its command to the bar's owner. A disabled button is drawn dimmed,
// never looks pressed and sends nothing.
class ToolButton : public ToolItem {
public:
    // bitmap: the number of its picture (toolPicture, 50 x 50 by rule); caption:
    // the word the picture shows.
    ToolButton(Toolbar& bar, int x, int y, int command, int bitmap, QString caption);

    int width() const override { return m_right - m_left; }
    int height() const override { return m_bottom - m_top; }
    bool hitTest(QPoint p) const override;
    void paint(QPainter& painter) override;
    void beginCapture(QPoint p) override;
    void mouseMove(QPoint p) override;
    bool endCapture(QPoint p) override;
    bool hasCommand(int command) const override { return command == m_command; }
    void enable(bool enabled) override;
    void setPosition(int x, int y) override;

    int command() const { return m_command; }
    bool isEnabled() const { return m_enabled; }
    bool isPressed() const { return m_pressed; }
    bool isCapturing() const { return m_capturing; }
    const QString& caption() const { return m_caption; }
    // left, top, right, bottom in the bar's client coordinates
    QRect rect() const { return QRect(QPoint(m_left, m_top), QPoint(m_right - 1, m_bottom - 1)); }

private:
    void press();
    void release();
    // The picture for a screen of this device pixel ratio (drawn once per ratio).
    const QImage& picture(qreal pixelRatio);

    int m_bitmap;
    QSize m_pictureSize;
    QImage m_picture;
    QString m_caption;
    int m_command;
    bool m_capturing = false;
    bool m_pressed = false;
    bool m_enabled = true;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

} // namespace katalox
