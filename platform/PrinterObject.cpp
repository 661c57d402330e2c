/*
 * Makes the main window's printer from the printer profile, only on first use unless profile text
 * is given, and lets the printer setup replace it. The profile's driver decides the kind: a CUPS
 * queue or a PDF file; any other driver leaves no printer.
 */
#include "platform/PrinterObject.h"

#include "platform/DefaultPrinter.h"
#include "platform/PrinterSetupDialog.h"
#include "widgets/ModalDialog.h"

#include <QFile>

namespace katalox {

PrinterObject::PrinterObject() = default;

PrinterObject::PrinterObject(std::string_view profileText) {
    make(profileText);
}

ChosenPrinter* PrinterObject::printer() const {
    if (!m_made)
        make(readPrinterProfile());
    return m_printer.get();
}

void PrinterObject::make(std::string_view profileText) const {
    // Set before parsing, so a profile that yields no printer is not read again on every call.
    m_made = true;
    const auto profile = parsePrinterProfile(profileText);
    if (!profile)
        return;
    const bool cups = profile->driver == "CUPS";
    const bool pdf = profile->driver == "PDF" && !profile->port.empty();
    // Only CUPS or PDF with a port asks for the print support, so other profiles never load the
    // module.
    const PrintSupport* support = cups || pdf ? printSupport() : nullptr;
    if (!support)
        return;
    m_printer = cups ? support->queuePrinter(QString::fromLocal8Bit(profile->device.c_str()))
                     : support->pdfPrinter(QFile::decodeName(profile->port.c_str()));
}

PrinterObject::~PrinterObject() = default;

void PrinterObject::choose(std::unique_ptr<ChosenPrinter> printer) {
    if (!printer)
        return;
    m_printer = std::move(printer);
    m_made = true;
}

bool runPrinterSetup(PrinterObject& printer, QWidget* parent) {
    if (!printer.usable())
        return false;
    // The print system is asked for its queues only now.
    PrinterSetupDialog dialog(installedPrinterQueues(), printer.printer()->name(), parent);
    if (runModal(dialog) != QDialog::Accepted)
        return false;
    // choose ignores a null printer, so the previous one stays.
    printer.choose(dialog.takePrinter());
    return true;
}

} // namespace katalox
