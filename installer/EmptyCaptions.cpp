/*
 * On X11, blanks the native caption of top-level widgets whose Qt title is empty by setting both
 * window-name properties to zero-length strings. keepEmptyCaptionsEmpty installs one filter on the
 * application object, which sees the events of every object and is owned by qGuiApp. Without an
 * X11 connection, the filter leaves windows untouched.
 */
#include "installer/EmptyCaptions.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace katalox::installer {
namespace {

xcb_connection_t* x11Connection() {
    auto* x11 = qGuiApp == nullptr ? nullptr
                                   : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

// only_if_exists is 0, so a missing atom is created; the reply is allocated by xcb and released
// with free, and a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void clearNativeCaption(QWindow& window) {
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t netWmName = atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    // Window managers prefer _NET_WM_NAME over WM_NAME, so both are emptied.
    if (netWmName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmName, utf8, 8, 0, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        0, nullptr);
    // Nothing waits on a reply after these requests, so the flush sends them now.
    xcb_flush(connection);
}

} // namespace

bool EmptyCaptions::eventFilter(QObject* watched, QEvent* event) {
    // Show comes after Qt has made the native window and before it is mapped;
    // WindowTitleChange after Qt has passed a new title on.
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // windowHandle is null until Qt has made the native window.
        if (widget != nullptr && widget->isWindow() && widget->windowTitle().isEmpty() &&
            widget->windowHandle() != nullptr)
            clearNativeCaption(*widget->windowHandle());
    }
    // The base result is returned, so the filter never swallows an event.
    return QObject::eventFilter(watched, event);
}

void keepEmptyCaptionsEmpty() {
    qGuiApp->installEventFilter(new EmptyCaptions(qGuiApp));
}

} // namespace katalox::installer
