#pragma once

#include <memory>
#include <string_view>

class QPrinter;
class QPrintDialog;
class QWidget;

namespace katalox {

// The main window's printer for printer selection: made from the profile's
// default printer and kept, with the settings chosen in the print dialog, for
// as long as the program runs. The printouts do not use it.
class PrinterObject {
public:
    // Takes the profile's default printer.
    PrinterObject();
    explicit PrinterObject(std::string_view profileText);
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    // False when no default printer was found or its driver is unknown.
    bool usable() const { return m_printer != nullptr; }
    QPrinter* printer() const { return m_printer.get(); }

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Printer setup: Qt's print dialog (PRINTERSETUPB, "Druckerinstallation") on
// the printer object, modal through runModal. Does nothing for an unusable
// printer object. True when the user confirmed a choice.
bool runPrinterSetup(PrinterObject& printer, QWidget* parent);

} // namespace katalox
