#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace katalox {

// The faces of the picture buttons, numbered after the button as the
// program's bitmaps are: 1000 + button number for the normal face, 3000 + it
// for the pressed one and 5000 + it for the one with the focus. Each shows the
// button's picture with its word beneath: 201 a printer over "Drucken", 301
// two eyes over "Ansicht". size is in device-independent pixels; the face is
// drawn for the pixel ratio given. A number without a picture gives a null
// pixmap.
QPixmap pictureFace(int bitmapNumber, QSize size, qreal pixelRatio = 1.0);
// The word of a picture button ("Drucken" for 201), empty for other numbers.
QString pictureWord(int buttonNumber);

// A push button that shows one of three faces instead of a text: normal,
// pressed (while held down) and focused. Its faces follow its objectName,
// the button number ("201"). Its text and accessible name are the word.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    enum class Face { Normal, Pressed, Focused };
    Face currentFace() const;
    int buttonNumber() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Return and the keypad's Enter press the focused button, as Space does,
    // instead of reaching the dialog's default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void takeWord();
};

} // namespace katalox
