/*
 * Draws printouts with QPainter into a QPrinter set to PDF output. startDoc spools the pages into
 * a temporary PDF. textOut, startPage and endPage poll the abort procedure. endDoc either renames
 * the spool to the output path or sends it to a CUPS queue. Dropping or destroying an unfinished
 * document removes the spool. selectFont maps a LogicalFont to a QFont sized to its cell and
 * width, and records the metrics, ascent and escapement that textOut uses.
 */
#include "printsupport/QtPrinterDevice.h"

#include "platform/CupsQueue.h"
#include "platform/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace katalox {

namespace {

// The faces the printouts name, as the fonts that stand in for them here.
QString familyFor(const std::string& face) {
    if (face == "Arial" || face == "Helvetica")
        return QStringLiteral("Liberation Sans");
    if (face == "Courier" || face == "Courier New")
        return QStringLiteral("Liberation Mono");
    if (face == "Times New Roman" || face == "Times")
        return QStringLiteral("Liberation Serif");
    return QString::fromLatin1(face.c_str());
}

// How often the abort procedure is asked while a page is drawn.
constexpr qint64 kAbortCheckIntervalMs = 50;

} // namespace

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::toPdfFile(const QString& path,
                                                            const QPageSize& page) {
    return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(path, QString(), page));
}

std::unique_ptr<QtPrinterDevice> QtPrinterDevice::toCupsQueue(const QString& queue) {
    // A queue that reports no valid default page size falls back to A4.
    QPageSize page = QPrinterInfo::printerInfo(queue).defaultPageSize();
    if (!page.isValid())
        page = QPageSize(QPageSize::A4);
    return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(QString(), queue, page));
}

QtPrinterDevice::QtPrinterDevice(const QString& outputPath, const QString& cupsQueue,
                                 const QPageSize& page)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), m_outputPath(outputPath),
      m_cupsQueue(cupsQueue) {
    // A queue's output is also made as a PDF, which endDoc then sends to the queue.
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(kResolution);
    m_printer->setPageSize(page);
    m_printer->setFullPage(false);

    m_deviceFont = QFont(QStringLiteral("Liberation Mono"));
    m_deviceFont.setStyleHint(QFont::TypeWriter);
    m_deviceFont.setFixedPitch(true);
    m_deviceFont.setPixelSize(kDeviceFontCell);
    // Sets the metrics and ascent for the device font before any document starts.
    selectDefaultFont();
}

QtPrinterDevice::~QtPrinterDevice() {
    if (m_docActive)
        dropDocument();
}

PhysicalPageSize QtPrinterDevice::physicalPageSize() const {
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    return {qRound(paper.width()), qRound(paper.height())};
}

TextMetrics QtPrinterDevice::textMetrics() const {
    return m_metrics;
}

void QtPrinterDevice::useFont(const QFont& font, int cellHeight, int escapement) {
    const QFontMetrics fm(font, m_printer.get());
    // The reported height is the requested cell, not the font's natural height. Leading and
    // average width come from the printer-side metrics.
    m_metrics = {cellHeight, fm.leading(), fm.averageCharWidth()};
    m_ascent = fm.ascent();
    m_escapement = escapement;
    if (m_painter.isActive())
        m_painter.setFont(font);
}

QFont QtPrinterDevice::fontFor(const LogicalFont& lf) const {
    QFont font(familyFor(lf.faceName));
    // Only when the high four bits of pitchAndFamily equal 0x30 does the font get a typewriter
    // hint; the label font's 0x22 gets sans serif.
    font.setStyleHint((lf.pitchAndFamily & 0xF0) == 0x30 ? QFont::TypeWriter : QFont::SansSerif);
    if (lf.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 100, 900)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    // A positive height is the whole cell (ascent and descent).
    const int cell = lf.height > 0 ? lf.height : kDeviceFontCell;
    font.setPixelSize(cell);
    const int natural = QFontMetrics(font, m_printer.get()).height();
    if (natural > 0)
        font.setPixelSize(std::max(1, (cell * cell + natural / 2) / natural));
    if (lf.width > 0) {
        const int average = QFontMetrics(font, m_printer.get()).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp((lf.width * 100 + average / 2) / average, 1, 4000));
    }
    return font;
}

void QtPrinterDevice::selectFont(const LogicalFont& font) {
    const QFont qfont = fontFor(font);
    useFont(qfont, font.height > 0 ? font.height : kDeviceFontCell, font.escapement);
    if (font.width > 0)
        m_metrics.aveCharWidth = QFontMetrics(qfont, m_printer.get()).averageCharWidth();
}

void QtPrinterDevice::selectDefaultFont() {
    useFont(m_deviceFont, kDeviceFontCell, 0);
}

void QtPrinterDevice::textOut(int x, int y, std::string_view text) {
    if (!m_docActive || documentDropped())
        return;
    const QString s = fromWindows1252(text);
    if (m_escapement == 0) {
        // The caller's y is the top of the cell, but drawText takes the baseline, hence the ascent
        // is added.
        m_painter.drawText(QPointF(x, y + m_ascent), s);
    } else {
        // Turned text: rotate about the cell's top-left corner, counter-clockwise.
        m_painter.save();
        m_painter.translate(x, y);
        // An escapement of 900 gives rotate(-90), a quarter turn counter-clockwise on the y-down
        // page.
        m_painter.rotate(-m_escapement / 10.0);
        m_painter.drawText(QPointF(0, m_ascent), s);
        m_painter.restore();
    }
    // The abort procedure is asked at most once per interval, however many texts are drawn.
    if (m_sinceAbortCheck.elapsed() >= kAbortCheckIntervalMs) {
        m_sinceAbortCheck.restart();
        queryAbort();
    }
}

void QtPrinterDevice::drawLine(int x1, int y1, int x2, int y2) {
    if (!m_docActive || documentDropped())
        return;
    m_painter.drawLine(x1, y1, x2, y2);
}

bool QtPrinterDevice::startDoc(std::string_view documentName) {
    if (m_docActive)
        return false;
    // A document dropped earlier must not block this new one.
    resetDropped();
    m_documentName = fromWindows1252(documentName);
    // The pages are spooled into a file beside the output (or in the temporary
    // folder for a queue) so that a dropped document never shows up.
    const QString folder =
        m_outputPath.isEmpty() ? QDir::tempPath() : QFileInfo(m_outputPath).absolutePath();
    m_spool = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.katalox-XXXXXX.pdf"));
    if (!m_spool->open()) {
        m_spool.reset();
        return false;
    }
    m_printer->setDocName(m_documentName);
    m_printer->setCreator(m_documentName);
    m_printer->setOutputFileName(m_spool->fileName());
    // The painter opens only after the printer points at the spool file, so no page goes anywhere
    // else.
    if (!m_painter.begin(m_printer.get())) {
        m_spool.reset();
        return false;
    }
    m_painter.setPen(Qt::black);
    m_painter.setFont(m_deviceFont);
    // Resets the metrics, ascent and escapement to the device font for the new document.
    selectDefaultFont();
    m_docActive = true;
    m_pagesStarted = 0;
    m_sinceAbortCheck.start();
    return true;
}

bool QtPrinterDevice::startPage() {
    if (!m_docActive || !queryAbort())
        return false;
    // The first page comes with the document.
    if (m_pagesStarted++ > 0)
        return m_printer->newPage();
    return true;
}

bool QtPrinterDevice::endPage() {
    if (!m_docActive)
        return false;
    return queryAbort();
}

bool QtPrinterDevice::endDoc() {
    if (!m_docActive || documentDropped())
        return false;
    // The document counts as over before the painter ends, so a failed end is not dropped again
    // later.
    m_docActive = false;
    const bool painted = m_painter.end();
    bool delivered = false;
    if (painted && m_cupsQueue.isEmpty()) {
        // Widens the spool's permissions before it becomes the output file.
        m_spool->setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                QFile::ReadOther);
        m_spool->close();
        // The spool sits in the output's folder, so the rename stays on one file system.
        delivered = std::rename(QFile::encodeName(m_spool->fileName()).constData(),
                                QFile::encodeName(m_outputPath).constData()) == 0;
        // Only after a successful rename is the file kept. Otherwise resetting the spool deletes
        // it.
        if (delivered)
            m_spool->setAutoRemove(false);
    } else if (painted) {
        // The spool is sent to the queue under the document name and removed afterwards.
        delivered = sendToCupsQueue(m_cupsQueue, m_spool->fileName(), m_documentName);
    }
    m_spool.reset();
    return delivered;
}

void QtPrinterDevice::dropDocument() {
    if (!m_docActive)
        return;
    m_docActive = false;
    m_painter.end();
    m_spool.reset(); // removes the spooled pages
}

} // namespace katalox
