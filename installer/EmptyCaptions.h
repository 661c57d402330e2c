#pragma once

#include <QObject>

namespace katalox::installer {

// Qt shows the application's name ("Install") as the caption of a window that
// has none. The installer's first screen, its copy dialog and its stop question
// have an empty caption, and so their native window gets an empty title once
// Qt has set its own: when it is shown and whenever its title changes. On a
// window system without such titles nothing happens.
class EmptyCaptions : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs the filter on the application; it lives as long as the application.
void keepEmptyCaptionsEmpty();

} // namespace katalox::installer
