/*
 * Pushes the wait cursor onto Qt's override-cursor stack for the guard's lifetime and pops it when
 * the guard is destroyed.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace katalox {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace katalox
