/*
 * A keyboard-focusable button that paints one of three cached face images, picked by whether it is
 * held down or has focus. It rebuilds all three images whenever its size or device pixel ratio
 * changes. setFace clears the cache and makes the face's label both the text and the accessible
 * name.
 */
#include "installer/PictureButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace katalox::installer {

PictureButton::PictureButton(Face face, QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFace(face);
}

void PictureButton::setFace(Face face) {
    m_face = face;
    // Emptying the first image makes the next paint rebuild all three.
    m_faces[0] = QImage();
    setText(faceLabel(face));
    setAccessibleName(faceLabel(face));
    update();
}

QSize PictureButton::sizeHint() const {
    return QSize(64, 32);
}

FaceState PictureButton::faceState() const {
    // Held down wins over focus.
    if (isDown())
        return FaceState::Pressed;
    return hasFocus() ? FaceState::Focused : FaceState::Normal;
}

void PictureButton::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // Checking only the first image is enough, since all three are always rebuilt together.
    if (m_faces[0].deviceIndependentSize() != QSizeF(size()) ||
        m_faces[0].devicePixelRatio() != ratio)
        for (FaceState state : {FaceState::Normal, FaceState::Pressed, FaceState::Focused})
            m_faces[static_cast<int>(state)] = buttonFace(m_face, state, size(), ratio);
    QPainter painter(this);
    painter.drawImage(0, 0, m_faces[static_cast<int>(faceState())]);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused button, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click emits the same press, release and clicked signals as a mouse click.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace katalox::installer
