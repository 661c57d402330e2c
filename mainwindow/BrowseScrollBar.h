#pragma once

#include <QScrollBar>

namespace katalox {

// The browse scroll bar 913: a page step moves ten works, but the thumb keeps
// its small square size instead of growing with the page.
class BrowseScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit BrowseScrollBar(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionSlider* option) const override;
};

} // namespace katalox
