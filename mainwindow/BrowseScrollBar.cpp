#include "mainwindow/BrowseScrollBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace katalox {

BrowseScrollBar::BrowseScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void BrowseScrollBar::initStyleOption(QStyleOptionSlider* option) const {
    QScrollBar::initStyleOption(option);
    // The style sizes the thumb by the page; without one it takes its least size.
    option->pageStep = 0;
}

void BrowseScrollBar::mousePressEvent(QMouseEvent* event) {
    // Qt ignores clicks on a bar without range; the program's bar acts on them.
    if (minimum() != maximum() || event->button() != Qt::LeftButton ||
        event->buttons() != Qt::LeftButton) {
        QScrollBar::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QStyle::SubControl hit = style()->hitTestComplexControl(
        QStyle::CC_ScrollBar, &option, event->position().toPoint(), this);
    SliderAction action = SliderMove;
    switch (hit) {
    case QStyle::SC_ScrollBarAddLine:
        action = SliderSingleStepAdd;
        break;
    case QStyle::SC_ScrollBarSubLine:
        action = SliderSingleStepSub;
        break;
    case QStyle::SC_ScrollBarAddPage:
        action = SliderPageStepAdd;
        break;
    case QStyle::SC_ScrollBarSubPage:
        action = SliderPageStepSub;
        break;
    default:
        break;
    }
    event->accept();
    triggerAction(action);
}

} // namespace katalox
