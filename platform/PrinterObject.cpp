#include "platform/PrinterObject.h"

#include "platform/DefaultPrinter.h"
#include "platform/ModalDialog.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace katalox {

PrinterObject::PrinterObject() : PrinterObject(readPrinterProfile()) {}

PrinterObject::PrinterObject(std::string_view profileText) {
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

bool runPrinterSetup(PrinterObject& printer, QWidget* parent) {
    if (!printer.usable())
        return false;
    QPrintDialog dialog(printer.printer(), parent);
    dialog.setObjectName(QStringLiteral("PRINTERSETUPB"));
    dialog.setWindowTitle(QStringLiteral("Druckerinstallation"));
    dialog.setAccessibleName(QStringLiteral("Druckerinstallation"));
    return runModal(dialog) == QDialog::Accepted;
}

} // namespace katalox
