#include "BrowseScrollBar.h"

#include <QStyleOptionSlider>

namespace katalox {

BrowseScrollBar::BrowseScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void BrowseScrollBar::initStyleOption(QStyleOptionSlider* option) const {
    QScrollBar::initStyleOption(option);
    // The style sizes the thumb by the page; without one it takes its least size.
    option->pageStep = 0;
}

} // namespace katalox
