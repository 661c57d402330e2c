/*
 * Implements PrintSupport on Qt. Devices for a PDF file or a CUPS queue come from QtPrinterDevice.
 * Printers picked for page setup are QPrinter objects held by QtChosenPrinter, which hands them to
 * QPageSetupDialog. A single shared instance serves every caller.
 */
#include "printsupport/QtPrintSupport.h"

#include "printsupport/QtPrinterDevice.h"

#include <QFile>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace katalox {
namespace {

class QtChosenPrinter : public ChosenPrinter {
public:
    explicit QtChosenPrinter(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

    QString name() const override { return m_printer->printerName(); }
    // The dialog is given this object's printer, so it must be destroyed before the
    // QtChosenPrinter that owns that printer.
    std::unique_ptr<QDialog> pageSetupDialog(QWidget* parent) override {
        return std::make_unique<QPageSetupDialog>(m_printer.get(), parent);
    }

private:
    std::unique_ptr<QPrinter> m_printer;
};

std::unique_ptr<ChosenPrinter> chosen(std::unique_ptr<QPrinter> printer) {
    return std::make_unique<QtChosenPrinter>(std::move(printer));
}

class QtPrintSupport : public PrintSupport {
public:
    std::unique_ptr<PrinterDevice> pdfFile(const QString& path,
                                           const QPageSize& page) const override {
        return QtPrinterDevice::toPdfFile(path, page);
    }
    std::unique_ptr<PrinterDevice> cupsQueue(const QString& queue) const override {
        return QtPrinterDevice::toCupsQueue(queue);
    }
    std::unique_ptr<ChosenPrinter> queuePrinter(const QString& queue) const override {
        // A queue the system does not know yields null here. namedPrinter, by contrast, sets the
        // name without checking it.
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
        if (info.isNull())
            return nullptr;
        return chosen(std::make_unique<QPrinter>(info, QPrinter::HighResolution));
    }
    std::unique_ptr<ChosenPrinter> namedPrinter(const QString& queue) const override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(queue);
        return chosen(std::move(printer));
    }
    std::unique_ptr<ChosenPrinter> pdfPrinter(const QString& path) const override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return chosen(std::move(printer));
    }
};

} // namespace

const PrintSupport& qtPrintSupport() {
    // Built on the first call; every later call returns the same object.
    static const QtPrintSupport support;
    return support;
}

} // namespace katalox
