// The installer's windows as the X11 window system sees them (run under Xvfb):
// a window without a caption must not show the application's name instead.

#include "installer/EmptyCaptions.h"
#include "installer/InstallerWindow.h"
#include "tests/installer/InstallerTestSupport.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace katalox;
using namespace katalox::installer;

namespace {

// _NET_WM_NAME of the window as the window system holds it.
std::string netWmName(QWindow& window) {
    // Asks the X server directly, over Qt's own xcb connection. It interns the atom
    // (only_if_exists 0 creates it when absent), then reads up to 1024 32-bit units of any type.
    // The xcb replies are malloc'ed, which is why unique_ptr frees them with std::free. The
    // sentinel strings differ from every caption these tests expect, so a failed request shows up
    // as a mismatch.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const char* name = "_NET_WM_NAME";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    if (!atom)
        return "(no atom)";
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window.winId()),
                                                atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply)
        return "(no reply)";
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

struct WindowSystemTest : ::testing::Test {
    void SetUp() override {
        // Under any other platform plugin there is no X property to read, so the test is skipped
        // rather than failed.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X11 window system, found "
                         << QGuiApplication::platformName().toStdString();
        // A non-empty application name makes any fallback to it visible: such a window would read
        // "Install" instead of "".
        QApplication::setApplicationName(QStringLiteral("Install"));
        // SetUp runs once per test, but the static flag makes keepEmptyCaptionsEmpty run only once
        // per process.
        static bool installed = false;
        if (!installed)
            keepEmptyCaptionsEmpty();
        installed = true;
    }
};

} // namespace

TEST_F(WindowSystemTest, WindowsWithoutCaptionShowNone) {
    katalox::installer::testing::FakeVersionService service;
    InstallerWindow window(service, QStringLiteral("/quelle"), QStringLiteral("/ziel"));
    window.show();
    // Processing events lets the native window and its properties reach the X server before the
    // property is read.
    QApplication::processEvents();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(netWmName(*window.windowHandle()), "");
    // A caption set later and taken away again leaves none either.
    window.setWindowTitle(QStringLiteral("Zwischendurch"));
    EXPECT_EQ(netWmName(*window.windowHandle()), "Zwischendurch");
    window.setWindowTitle(QString());
    EXPECT_EQ(netWmName(*window.windowHandle()), "");

    // The stop question, a real message box with an empty caption.
    setMessageResponder(nullptr);
    std::string question = "(not shown)";
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        question = netWmName(*box->windowHandle());
        box->button(QMessageBox::No)->click();
    });
    poll.start(10);
    const MessageAnswer answer =
        showMessage(&window, QStringLiteral("Die Installation des Buchwartsprogrammes beenden?"),
                    QString(), MessageIcon::Question, MessageButtons::YesNo);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(question, "");
}

TEST_F(WindowSystemTest, CaptionsThatExistAreShownAsTheyAre) {
    // A plain widget with a title, without the installer window, shows that keepEmptyCaptionsEmpty
    // leaves real captions unchanged.
    QWidget box;
    box.setWindowTitle(QStringLiteral("FEHLER"));
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(netWmName(*box.windowHandle()), "FEHLER");
}
