#pragma once

#include "installer/Pictures.h"

#include <QAbstractButton>
#include <QImage>

namespace katalox::installer {

// A push button that shows one of three face pictures: normal, pressed (while
// held down) and focused. Its text, the label on the face, is also its
// accessible name.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr) : PictureButton(Face::Ok, parent) {}
    explicit PictureButton(Face face, QWidget* parent = nullptr);

    void setFace(Face face);
    Face face() const { return m_face; }

    QSize sizeHint() const override;
    // The face shown now.
    FaceState faceState() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Face m_face = Face::Ok;
    QImage m_faces[3];
};

} // namespace katalox::installer
