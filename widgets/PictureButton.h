#pragma once

#include <QAbstractButton>
#include <QImage>

#include <functional>

namespace katalox {

enum class FaceState { Normal, Pressed, Focused };

// A push button that shows one of three pictures, its faces, instead of a
// text: normal, pressed (while held down) and focused. A program gives it its
// faces: a painter and the label drawn on them, which becomes the button's
// text and accessible name. A button without faces shows its text.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    // Draws the face of a state at the button's size, in device-independent
    // pixels, for a screen of the given device pixel ratio.
    using FacePainter = std::function<QImage(FaceState state, QSize size, qreal pixelRatio)>;

    explicit PictureButton(QWidget* parent = nullptr);

    // designSize is the size the faces are drawn for, the button's size hint.
    void setFaces(const QString& label, QSize designSize, FacePainter painter);

    QSize sizeHint() const override;
    // The face shown now.
    FaceState faceState() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return and the keypad's Enter press the focused button, as Space does,
    // instead of reaching the dialog's default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    FacePainter m_painter;
    QSize m_designSize;
    // The faces as last drawn, for the size and pixel ratio of that paint.
    QImage m_faces[3];
};

} // namespace katalox
