#pragma once

#include "platform/PrinterDevice.h"

#include <QString>

#include <memory>

class QDialog;
class QPageSize;
class QWidget;

namespace katalox {

// A printer chosen in the printer setup, with the page options set for it.
class ChosenPrinter {
public:
    virtual ~ChosenPrinter() = default;
    // The queue's name.
    virtual QString name() const = 0;
    // The dialog of its page options (paper, orientation, margins), to be
    // run modal; what is chosen there stays with this printer.
    virtual std::unique_ptr<QDialog> pageSetupDialog(QWidget* parent) = 0;
};

// What of printing needs Qt's print support (QPrinter and its dialogs). It
// lives in a module of its own, katalox-print.so, that is loaded when a
// printout or the printer setup first needs it: linked, it came into every
// start of the window.
class PrintSupport {
public:
    virtual ~PrintSupport() = default;

    // The printer device that writes the PDF file at path, on the given paper.
    virtual std::unique_ptr<PrinterDevice> pdfFile(const QString& path,
                                                   const QPageSize& page) const = 0;
    // The printer device that sends the document to the CUPS queue, on the
    // queue's default paper.
    virtual std::unique_ptr<PrinterDevice> cupsQueue(const QString& queue) const = 0;
    // A printer for the queue with its settings from the print system; none
    // when the print system does not know the queue.
    virtual std::unique_ptr<ChosenPrinter> queuePrinter(const QString& queue) const = 0;
    // A printer that only carries the queue's name.
    virtual std::unique_ptr<ChosenPrinter> namedPrinter(const QString& queue) const = 0;
    // A printer that writes the PDF file at path.
    virtual std::unique_ptr<ChosenPrinter> pdfPrinter(const QString& path) const = 0;
};

// The print support: the one linked into the program (useLinkedPrintSupport),
// else the module, loaded at the first call and kept. The module is taken
// from the program's own folder (the build and release folders) or, for an
// installed program, from the package's libexec folder; no other place is
// searched. None when it cannot be loaded: then nothing can be printed.
const PrintSupport* printSupport();

// For programs that link the print support themselves (kxtool-print):
// printSupport answers it and loads no module.
void useLinkedPrintSupport(const PrintSupport& support);

// The name of the function that the module exports: it returns the module's
// print support, a `const PrintSupport*` that lives as long as the program.
inline constexpr const char* kPrintSupportEntry = "katalox_print_support";

} // namespace katalox
