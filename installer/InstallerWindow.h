#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QTimer;

namespace katalox {
class PictureButton;
}

namespace katalox::installer {

class VersionService;

// The installer's first screen, 640 × 480 on dark blue: the two title lines,
// the logo, the greeting, the blinking credit lines and the bomb animation,
// with OK (1) and "Abbrechen" (2). OK asks for the two folders and runs
// COPYDLG; "Abbrechen" closes the window, which ends the program.
class InstallerWindow : public QWidget {
    Q_OBJECT
public:
    InstallerWindow(VersionService& service, QString defaultSource, QString defaultTarget,
                    QWidget* parent = nullptr);
    ~InstallerWindow() override;

    // OK: the two input dialogs, then COPYDLG; each time from the default paths.
    void askPathsAndCopy();
    // One tick of the 200 ms animation timer.
    void animateFirstScreen();

    // The animation state for the next tick.
    int frameIndex() const { return m_frameIndex; }
    QColor creditColour() const { return m_creditColour; }
    bool blinkToggle() const { return m_blink; }
    // What the last tick drew: the frame index and the credit lines' colour;
    // before the first tick the greeting, credits and frame are not drawn yet.
    int drawnFrameIndex() const { return m_drawnFrame; }
    QColor drawnCreditColour() const { return m_drawnCreditColour; }
    bool animationStarted() const { return m_ticks > 0; }
    bool timerActive() const;

    PictureButton* okButton() const { return m_ok; }
    PictureButton* cancelButton() const { return m_cancel; }

    static QString creditLine(int line);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The logo and the frames for a screen of this device pixel ratio.
    void drawPicturesFor(qreal pixelRatio);

    VersionService& m_service;
    QString m_defaultSource;
    QString m_defaultTarget;
    QFont m_titleFont;
    QImage m_logo;
    std::array<QImage, 19> m_frames;
    QTimer* m_timer = nullptr;
    PictureButton* m_ok = nullptr;
    PictureButton* m_cancel = nullptr;
    QLabel* m_greetingObject = nullptr;
    QLabel* m_creditObject = nullptr;

    int m_frameIndex = 0;
    QColor m_creditColour{0, 119, 255};
    bool m_blink = true;
    int m_ticks = 0;
    int m_drawnFrame = 0;
    QColor m_drawnCreditColour;
};

// The folder that holds the running program (the release folder).
QString defaultSourceFolder();
// KATALOX in the user's home folder.
QString defaultTargetFolder();

} // namespace katalox::installer
