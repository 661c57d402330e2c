/*
 * Draws and drives one toolbar button. The constructor loads the picture by its bitmap number and
 * sets the bounds to the picture's size plus four pixels. paint draws a raised or pressed frame,
 * then the picture, dimmed while the button is disabled. The bar drives a click as beginCapture,
 * mouseMove, then endCapture. press and release repaint only when the state changes, and
 * endCapture posts the command only for a release over an enabled button.
 */
#include "toolbar/ToolButton.h"

#include "toolbar/ToolDrawing.h"
#include "toolbar/ToolPictures.h"
#include "toolbar/Toolbar.h"

#include <QPaintDevice>
#include <QPainter>

namespace katalox {

namespace {

// A horizontal or vertical line from a to b, b itself not drawn.
void lineTo(QPainter& p, QPoint a, QPoint b) {
    if (a == b)
        return;
    // step is the sign of each axis, so a=(1,10), b=(1,2) gives step (0,-1) and the line ends at
    // (1,3), leaving b for the line that starts there.
    const QPoint step((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
    p.drawLine(a, b - step);
}

} // namespace

ToolButton::ToolButton(Toolbar& bar, int x, int y, int command, int bitmap, QString caption)
    : ToolItem(bar, 0), m_bitmap(bitmap), m_picture(toolPicture(bitmap)),
      m_caption(std::move(caption)), m_command(command) {
    // Device-independent size, so the bounds stay the same at any pixel ratio: a 50 x 50 picture
    // gives a 54 x 54 button.
    m_pictureSize = m_picture.deviceIndependentSize().toSize();
    setPosition(x, y);
}

const QImage& ToolButton::picture(qreal pixelRatio) {
    // The picture is drawn again only when the ratio differs from the cached one.
    if (m_picture.devicePixelRatio() != pixelRatio)
        m_picture = toolPicture(m_bitmap, pixelRatio);
    return m_picture;
}

bool ToolButton::hitTest(QPoint p) const {
    return p.x() >= m_left && p.x() < m_right && p.y() >= m_top && p.y() < m_bottom;
}

void ToolButton::setPosition(int x, int y) {
    m_left = x;
    m_top = y;
    // Right and bottom are exclusive; the extra 4 leaves a two-pixel frame on each side.
    m_right = x + m_pictureSize.width() + 4;
    m_bottom = y + m_pictureSize.height() + 4;
}

void ToolButton::paint(QPainter& p) {
    // Black outline with both corners included, light gray inside.
    p.setPen(toolBlack());
    p.setBrush(toolLightGray());
    p.drawRect(QRect(m_left, m_top, m_right - m_left, m_bottom - m_top));
    p.setBrush(Qt::NoBrush);

    // Pressed, the picture moves one pixel right and down.
    int offset = 2;
    if (!m_pressed) {
        p.setPen(toolWhite());
        lineTo(p, {m_left + 1, m_bottom - 1}, {m_left + 1, m_top + 1});
        lineTo(p, {m_left + 1, m_top + 1}, {m_right - 1, m_top + 1});
        p.setPen(toolDarkGray());
        lineTo(p, {m_right - 1, m_top + 1}, {m_right - 1, m_bottom - 1});
        lineTo(p, {m_right - 1, m_bottom - 1}, {m_left + 1, m_bottom - 1});
    } else {
        p.setPen(toolDarkGray());
        lineTo(p, {m_left + 1, m_bottom - 1}, {m_left + 1, m_top + 1});
        // Ends at m_right because lineTo leaves out the end point, so the line reaches m_right -
        // 1.
        lineTo(p, {m_left + 1, m_top + 1}, {m_right, m_top + 1});
        offset = 3;
    }
    const QPoint at(m_left + offset, m_top + offset);
    const QImage& shown = picture(p.device()->devicePixelRatioF());
    if (m_enabled)
        p.drawImage(at, shown);
    else
        p.drawImage(at, dimmedPicture(shown, toolLightGray(), at));
}

void ToolButton::beginCapture(QPoint p) {
    m_pressed = false;
    m_capturing = true;
    if (hitTest(p))
        press();
}

void ToolButton::mouseMove(QPoint p) {
    if (hitTest(p))
        press();
    else
        release();
}

bool ToolButton::endCapture(QPoint p) {
    // Decided before release, which clears m_pressed.
    const bool send = hitTest(p) && m_enabled;
    // Released in every case, so that a release outside without a move
    // before it leaves no button drawn pressed.
    release();
    if (send)
        bar().postCommand(m_command);
    m_capturing = false;
    return true;
}

void ToolButton::press() {
    if (m_pressed || !m_enabled)
        return;
    m_pressed = true;
    bar().repaintClientRect(rect());
}

void ToolButton::release() {
    if (!m_pressed)
        return;
    m_pressed = false;
    bar().repaintClientRect(rect());
}

void ToolButton::enable(bool enabled) {
    // Invalidates only on a real change, so repeated calls with the same value cause no redraw.
    if (enabled != m_enabled)
        bar().invalidateClientRect(rect());
    m_enabled = enabled;
}

} // namespace katalox
