#pragma once

#include <QScrollBar>

namespace katalox {

// The browse scroll bar 913: a page step moves ten works, but the thumb keeps
// its small square size instead of growing with the page. A click on it
// notifies also while its range is a single position (one work, or none), so
// that one work still shows "Bibliotheksende erreicht" and the focus goes back.
class BrowseScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit BrowseScrollBar(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionSlider* option) const override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace katalox
