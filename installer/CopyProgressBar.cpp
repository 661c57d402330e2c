/*
 * Draws copy progress as a black outline with a red fill, whose width setProgress computes from
 * the widget's width. QProgressBar's own value carries the same fraction from 0 to 100 for screen
 * readers. paintEvent draws nothing until showEmpty or setProgress sets m_outlined.
 */
#include "installer/CopyProgressBar.h"

#include <QPainter>

#include <cmath>

namespace katalox::installer {

CopyProgressBar::CopyProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    setAccessibleName(QStringLiteral("Fortschritt"));
}

void CopyProgressBar::showEmpty() {
    m_outlined = true;
    m_fill = 0;
    setValue(0);
    update();
}

void CopyProgressBar::setProgress(int done, int count) {
    if (count <= 0)
        return;
    m_outlined = true;
    // Multiplying in double before dividing keeps the fraction: a width of 200 with 3 of 8 done
    // gives 75.
    m_fill = static_cast<int>(std::lround(static_cast<double>(width()) * done / count));
    setValue(static_cast<int>(std::lround(100.0 * done / count)));
    update();
}

void CopyProgressBar::paintEvent(QPaintEvent*) {
    if (!m_outlined)
        return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The fill stays inside the outline.
    const int right = std::min(1 + m_fill, width() - 1);
    if (right > 1)
        p.fillRect(QRect(QPoint(1, 1), QPoint(right - 1, height() - 2)), QColor(255, 0, 0));
}

} // namespace katalox::installer
