#pragma once

#include <QProgressBar>

namespace katalox::installer {

// Control 101 of COPYDLG: an outlined bar filled in red as the files are
// installed. Screen readers read its value, 0 to 100.
class CopyProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CopyProgressBar(QWidget* parent = nullptr);

    // The empty bar: its outline, no fill.
    void showEmpty();
    // done of count files installed.
    void setProgress(int done, int count);
    // The width of the red fill in pixels: the bar's width × done / count,
    // rounded.
    int fillWidth() const { return m_fill; }
    bool outlined() const { return m_outlined; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_outlined = false;
    int m_fill = 0;
};

} // namespace katalox::installer
