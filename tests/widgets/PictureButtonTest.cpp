// The picture button: the face of its state from the program's painter, its
// label as text and accessible name, and Return pressing it.

#include "widgets/PictureButton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace katalox;

namespace {

QColor colourOf(FaceState state) {
    switch (state) {
    case FaceState::Normal:
        return Qt::red;
    case FaceState::Pressed:
        return Qt::green;
    case FaceState::Focused:
        return Qt::blue;
    }
    return Qt::black;
}

// A painter that fills each face with the colour of its state and records
// what it was asked for.
struct Painter {
    struct Call {
        FaceState state;
        QSize size;
    };
    std::vector<Call> calls;

    PictureButton::FacePainter painter() {
        return [this](FaceState state, QSize size, qreal ratio) {
            calls.push_back({state, size});
            QImage face(size * ratio, QImage::Format_RGB32);
            face.setDevicePixelRatio(ratio);
            face.fill(colourOf(state));
            return face;
        };
    }
};

QColor shown(PictureButton& button) {
    return button.grab().toImage().pixelColor(button.width() / 2, button.height() / 2);
}

void sendKey(QWidget& widget, int key, bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

TEST(PictureButton, ShowsTheFaceOfItsStateAndItsLabelIsItsName) {
    Painter painter;
    QWidget window;
    auto* button = new PictureButton(&window);
    button->setFaces(QStringLiteral("Start"), QSize(64, 32), painter.painter());
    button->setGeometry(0, 0, 64, 30);
    EXPECT_EQ(button->text(), QStringLiteral("Start"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Start"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
              QStringLiteral("Start"));
    EXPECT_EQ(button->sizeHint(), QSize(64, 32));

    window.show();
    QApplication::processEvents();
    button->clearFocus(); // the only control of the window takes the focus when shown
    EXPECT_EQ(button->faceState(), FaceState::Normal);
    EXPECT_EQ(shown(*button), QColor(Qt::red));
    button->setFocus();
    EXPECT_EQ(button->faceState(), FaceState::Focused);
    EXPECT_EQ(shown(*button), QColor(Qt::blue));
    button->setDown(true);
    EXPECT_EQ(button->faceState(), FaceState::Pressed);
    EXPECT_EQ(shown(*button), QColor(Qt::green));
    button->setDown(false);

    // Each face is drawn once for a size, at the button's size, not the design
    // size; a new size or new faces draw them again.
    const std::size_t drawn = painter.calls.size();
    shown(*button);
    EXPECT_EQ(painter.calls.size(), drawn);
    for (const Painter::Call& call : painter.calls)
        EXPECT_EQ(call.size, QSize(64, 30));
    button->resize(70, 40);
    shown(*button);
    EXPECT_EQ(painter.calls.back().size, QSize(70, 40));
    button->setFaces(QStringLiteral("STOP"), QSize(64, 32), painter.painter());
    const std::size_t before = painter.calls.size();
    shown(*button);
    EXPECT_EQ(painter.calls.size(), before + 1);
    EXPECT_EQ(button->text(), QStringLiteral("STOP"));
}

TEST(PictureButton, WithoutFacesItShowsItsText) {
    PictureButton button;
    button.resize(64, 32);
    const QImage blank = button.grab().toImage();
    button.setText(QStringLiteral("Ohne"));
    const QImage text = button.grab().toImage();
    EXPECT_NE(text, blank);
    Painter painter;
    button.setFaces(QStringLiteral("Mit"), QSize(64, 32),
                    [](FaceState, QSize, qreal) { return QImage(); });
    EXPECT_NE(button.grab().toImage(), blank) << "a painter without a face leaves the text";
}

// Return and the keypad's Enter press the focused button once, as Space does;
// a key held down does not press it again and again.
TEST(PictureButton, ReturnAndEnterPressTheButton) {
    PictureButton button;
    button.setFaces(QStringLiteral("OK"), QSize(64, 32), Painter().painter());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    sendKey(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    sendKey(button, Qt::Key_Enter);
    EXPECT_EQ(clicks.count(), 2);
    sendKey(button, Qt::Key_Return, true);
    EXPECT_EQ(clicks.count(), 2);
    sendKey(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3);
}
