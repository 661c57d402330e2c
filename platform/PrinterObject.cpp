#include "platform/PrinterObject.h"

#include "platform/DefaultPrinter.h"
#include "platform/PrinterSetupDialog.h"
#include "widgets/ModalDialog.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

namespace katalox {

PrinterObject::PrinterObject() = default;

PrinterObject::PrinterObject(std::string_view profileText) {
    make(profileText);
}

QPrinter* PrinterObject::printer() const {
    if (!m_made)
        make(readPrinterProfile());
    return m_printer.get();
}

void PrinterObject::make(std::string_view profileText) const {
    m_made = true;
    const auto profile = parsePrinterProfile(profileText);
    if (!profile)
        return;
    if (profile->driver == "CUPS") {
        const QPrinterInfo info =
            QPrinterInfo::printerInfo(QString::fromLocal8Bit(profile->device.c_str()));
        if (!info.isNull())
            m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    } else if (profile->driver == "PDF" && !profile->port.empty()) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(QFile::decodeName(profile->port.c_str()));
    }
}

PrinterObject::~PrinterObject() = default;

void PrinterObject::choose(std::unique_ptr<QPrinter> printer) {
    if (!printer)
        return;
    m_printer = std::move(printer);
    m_made = true;
}

bool runPrinterSetup(PrinterObject& printer, QWidget* parent) {
    if (!printer.usable())
        return false;
    // The print system is asked for its queues only now.
    PrinterSetupDialog dialog(installedPrinterQueues(), printer.printer()->printerName(), parent);
    if (runModal(dialog) != QDialog::Accepted)
        return false;
    printer.choose(dialog.takePrinter());
    return true;
}

} // namespace katalox
