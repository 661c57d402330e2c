/*
 * Paints a button from cached face images: setFaces stores the painter and design size and clears
 * the cache. paintEvent redraws the current state's face only when its size or pixel ratio no
 * longer matches the widget.
 */
#include "widgets/PictureButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace katalox {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::setFaces(const QString& label, QSize designSize, FacePainter painter) {
    m_painter = std::move(painter);
    m_designSize = designSize;
    for (QImage& face : m_faces)
        face = QImage();
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize PictureButton::sizeHint() const {
    return m_designSize.isValid() ? m_designSize : QAbstractButton::sizeHint();
}

FaceState PictureButton::faceState() const {
    if (isDown())
        return FaceState::Pressed;
    return hasFocus() ? FaceState::Focused : FaceState::Normal;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QImage& face = m_faces[static_cast<int>(faceState())];
    // Read on each paint, since the widget can move to a screen with another pixel ratio.
    const qreal ratio = devicePixelRatioF();
    if (m_painter &&
        (face.deviceIndependentSize() != QSizeF(size()) || face.devicePixelRatio() != ratio))
        face = m_painter(faceState(), size(), ratio);
    // Without a painter, or when it returns a null image, the label is drawn as centred text.
    if (!m_painter || face.isNull()) {
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    painter.drawImage(0, 0, face);
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Auto-repeats are swallowed so that holding Return clicks only once.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace katalox
