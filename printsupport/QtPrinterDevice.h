#pragma once

#include "platform/PrinterDevice.h"

#include <QElapsedTimer>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;
class QTemporaryFile;

namespace katalox {

// The printer device on Qt: every page is painted with QPainter into a PDF at
// 300 device units per inch (so the fixed pixel values of the layouts keep
// their size on paper). The PDF either becomes the output file or is handed
// to a CUPS queue (CupsQueue.h) when the document ends; a dropped document
// leaves nothing.
class QtPrinterDevice : public PrinterDevice {
public:
    static constexpr int kResolution = 300;
    // The device font: fixed pitch, 50 units per cell, 30 units per character.
    static constexpr int kDeviceFontCell = 50;

    // Writes the document to the PDF file at path, on the given paper.
    static std::unique_ptr<QtPrinterDevice> toPdfFile(const QString& path, const QPageSize& page);
    // Sends the document to the CUPS queue, on the queue's default paper.
    static std::unique_ptr<QtPrinterDevice> toCupsQueue(const QString& queue);

    ~QtPrinterDevice() override;

    PhysicalPageSize physicalPageSize() const override;
    TextMetrics textMetrics() const override;
    void textOut(int x, int y, std::string_view text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void selectFont(const LogicalFont& font) override;
    void selectDefaultFont() override;
    bool startDoc(std::string_view documentName) override;
    bool startPage() override;
    bool endPage() override;
    bool endDoc() override;

    // The Qt font a logical-font record stands for on this device.
    QFont fontFor(const LogicalFont& font) const;

protected:
    void dropDocument() override;

private:
    QtPrinterDevice(const QString& outputPath, const QString& cupsQueue, const QPageSize& page);
    void useFont(const QFont& font, int cellHeight, int escapement);

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QString m_outputPath; // PDF driver: the file to write
    QString m_cupsQueue;  // CUPS driver: the queue to send to
    QString m_documentName;
    std::unique_ptr<QTemporaryFile> m_spool;
    bool m_docActive = false;
    int m_pagesStarted = 0;
    QElapsedTimer m_sinceAbortCheck;

    QFont m_deviceFont;
    TextMetrics m_metrics;
    int m_ascent = 0;
    int m_escapement = 0;
};

} // namespace katalox
