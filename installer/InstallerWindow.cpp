/*
 * Builds the first screen as a fixed 640 × 480 widget that paints its titles, logo, greeting,
 * credits and bomb frames itself. Invisible labels sit over the painted text for assistive
 * technology. A 200 ms timer calls animateFirstScreen, which moves the frame index and the credit
 * colour on and records what the following repaint draws. paintEvent shows only the title and logo
 * until the first tick. OK runs the two inputText calls and then the CopyDialog through runModal.
 * Cancel, or a copy that ends the program, closes the window, and closeEvent stops the timer and
 * drops the pictures.
 */
#include "installer/InstallerWindow.h"

#include "installer/CopyDialog.h"
#include "installer/Pictures.h"
#include "widgets/ModalDialog.h"
#include "widgets/TextInputDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace katalox::installer {
namespace {

const QColor kBackground(0, 0, 150);
const QColor kOrange(255, 180, 80);
const QColor kBlack(0, 0, 0);
const QString kTitle1 = QStringLiteral("BUCHWARTS-");
const QString kTitle2 = QStringLiteral("PROGRAMM V 2.2");
const QString kGreeting1 = QStringLiteral("Zum Installieren des Buchwarts-");
const QString kGreeting2 = QStringLiteral("programmes drücken Sie bitte die Taste OK !");
const QString kCaption = QStringLiteral("Buchwartsprogramm");

constexpr int kTitleHeight = 37; // character cell, as the old title font
constexpr int kTitleWidth = 15;  // average character width
// The 32 × 32 logo and frames are drawn scaled into these areas.
const QRect kLogoArea(490, 10, 90, 90);
const QRect kFrameArea(280, 290, 60, 60);

// Liberation Sans Bold with a 37-pixel character cell and 15-pixel average
// characters, as the bold title font of the first screen.
QFont titleFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(kTitleHeight);
    const QFontMetrics cell(font);
    // This rescales the font so its line height matches the 37-pixel cell. If the font reports a
    // 43-pixel height at 37 pixels, the size becomes 37*37/43 = 31 in integer division. Both max
    // calls guard against a zero height and a zero size.
    font.setPixelSize(std::max(1, kTitleHeight * kTitleHeight / std::max(1, cell.height())));
    const QFontMetrics sized(font);
    const double width = sized.averageCharWidth();
    if (width > 0)
        font.setStretch(static_cast<int>(std::lround(100.0 * kTitleWidth / width)));
    return font;
}

// The window's own font: the bold system font of the old screens.
QFont screenFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

// Text with its character cell's top-left corner at (x, y).
void drawCellText(QPainter& p, int x, int y, const QString& text) {
    // drawText takes a baseline, so adding the ascent turns the cell's top-left corner into one.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

// An invisible object over painted text, for assistive technology.
QLabel* makeTextObject(QWidget* parent, const QString& objectName, const QString& text,
                       const QRect& area) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    label->setGeometry(area);
    // With no text the label draws nothing. It also ignores the mouse and takes no focus, so it
    // never gets in the way of the buttons below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}

// The input dialogs take 78 characters; a longer default is never cut.
int pathLength(const QString& path) {
    // A 90-character default path gets a limit of 90 instead of kPathLength, so it shows whole.
    return std::max(CopyDialog::kPathLength, static_cast<int>(path.size()));
}

} // namespace

QString defaultSourceFolder() {
    return QCoreApplication::applicationDirPath();
}

QString defaultTargetFolder() {
    return QDir::homePath() + QStringLiteral("/KATALOX");
}

QString InstallerWindow::creditLine(int line) {
    return line == 0 ? QStringLiteral("Programm und Grafik:") : QStringLiteral("das katalox-Team");
}

InstallerWindow::InstallerWindow(VersionService& service, QString defaultSource,
                                 QString defaultTarget, QWidget* parent)
    : QWidget(parent), m_service(service), m_defaultSource(std::move(defaultSource)),
      m_defaultTarget(std::move(defaultTarget)), m_titleFont(titleFont()) {
    setObjectName(QStringLiteral("Install"));
    setWindowTitle(QString());
    setAccessibleName(kTitle1 + kTitle2);
    setFixedSize(640, 480);
    move(0, 0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setFont(screenFont());
    // Draws the pictures for the current ratio now. paintEvent redraws them only when the ratio
    // changes or they have been dropped.
    drawPicturesFor(devicePixelRatioF());

    makeTextObject(this, QStringLiteral("Titel"), kTitle1 + kTitle2, QRect(10, 10, 470, 80));
    // The greeting and credit labels start without a name. The first tick names them, at the same
    // time as their text starts to be painted.
    m_greetingObject =
        makeTextObject(this, QStringLiteral("Begruessung"), QString(), QRect(160, 220, 400, 40));
    m_creditObject =
        makeTextObject(this, QStringLiteral("Autoren"), QString(), QRect(240, 150, 380, 45));

    m_ok = new PictureButton(this);
    giveFace(*m_ok, Face::Ok);
    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setGeometry(230, 380, 64, 32);
    m_cancel = new PictureButton(this);
    giveFace(*m_cancel, Face::Cancel);
    m_cancel->setObjectName(QStringLiteral("2"));
    m_cancel->setGeometry(330, 380, 64, 32);
    connect(m_ok, &QAbstractButton::clicked, this, &InstallerWindow::askPathsAndCopy);
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::close);
    // OK holds the focus from the start, so the keyboard reaches it without a click.
    m_ok->setFocus();

    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &InstallerWindow::animateFirstScreen);
    m_timer->start();
}

InstallerWindow::~InstallerWindow() = default;

bool InstallerWindow::timerActive() const {
    return m_timer->isActive();
}

void InstallerWindow::askPathsAndCopy() {
    // A new CopyDialog is built on each press, so every run starts from the default paths, not
    // from the ones entered last time.
    CopyDialog copy(m_service, m_defaultSource, m_defaultTarget, this);
    const std::optional<QString> source =
        inputText(this, kCaption, QStringLiteral("Quellverzeichnis"), copy.sourcePath(),
                  pathLength(copy.sourcePath()));
    // Cancelling either input dialog goes back to the first screen without running the copy
    // dialog.
    if (!source)
        return;
    copy.setSourcePath(*source);
    const std::optional<QString> target =
        inputText(this, kCaption, QStringLiteral("Zielverzeichnis"), copy.targetPath(),
                  pathLength(copy.targetPath()));
    if (!target)
        return;
    copy.setTargetPath(*target);
    // Only programEnds is read afterwards; the dialog's own result is ignored.
    runModal(copy);
    if (copy.programEnds())
        close();
}

void InstallerWindow::animateFirstScreen() {
    // The repaint after this tick shows the values computed on the previous tick. The first tick
    // therefore draws frame 0 in the initial colour (0, 119, 255).
    m_drawnCreditColour = m_creditColour;
    m_drawnFrame = m_frameIndex;
    if (m_ticks == 0) {
        m_greetingObject->setAccessibleName(kGreeting1 + kGreeting2);
        m_creditObject->setAccessibleName(creditLine(0) + QLatin1Char(' ') + creditLine(1));
    }
    ++m_ticks;
    // m_blink starts true, so the colour set for later ticks alternates orange, black, orange, and
    // so on.
    m_creditColour = m_blink ? kOrange : kBlack;
    m_blink = !m_blink;
    // The index runs 0, 3, 6 … 54. At 54, 54 % 54 == 0 sends it back to 0, which gives 19 values,
    // one for each image. Index 0 also divides evenly, which is why the first branch checks for it
    // before the modulo test.
    if (m_frameIndex == 0)
        m_frameIndex = kFrameStep;
    else if (m_frameIndex % kLastFrameIndex == 0)
        m_frameIndex = 0;
    else
        m_frameIndex += kFrameStep;
    // Only the greeting and credit band and the frame area are repainted; the title and logo stay
    // as they are.
    update(QRect(160, 150, 480, 110));
    update(kFrameArea);
}

void InstallerWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::white);
    p.setFont(m_titleFont);
    drawCellText(p, 10, 10, kTitle1);
    drawCellText(p, 10, 50, kTitle2);
    drawPicturesFor(devicePixelRatioF());
    p.drawImage(kLogoArea, m_logo);
    if (m_ticks == 0)
        return;
    p.setFont(font());
    drawCellText(p, 160, 220, kGreeting1);
    drawCellText(p, 160, 240, kGreeting2);
    p.setPen(m_drawnCreditColour);
    drawCellText(p, 240, 150, creditLine(0));
    drawCellText(p, 240, 175, creditLine(1));
    // The drawn index divided by the step picks the image; for example 54 / 3 = 18, the last of
    // the 19.
    p.drawImage(kFrameArea, m_frames[static_cast<std::size_t>(m_drawnFrame / kFrameStep)]);
}

void InstallerWindow::drawPicturesFor(qreal pixelRatio) {
    // A logo that is present at the same ratio means the cached pictures still fit. After
    // closeEvent empties the logo, the next paint redraws them.
    if (!m_logo.isNull() && m_logo.devicePixelRatio() == pixelRatio)
        return;
    m_logo = logoPicture(pixelRatio);
    for (std::size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i] = animationFrame(static_cast<int>(i) * kFrameStep, pixelRatio);
}

void InstallerWindow::closeEvent(QCloseEvent* event) {
    // Stopping the timer first means no further tick comes after the pictures are dropped.
    m_timer->stop();
    m_logo = QImage();
    m_frames.fill(QImage());
    event->accept();
}

} // namespace katalox::installer
