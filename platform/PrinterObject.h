#pragma once

#include "platform/PrintSupport.h"

#include <memory>
#include <string_view>

class QWidget;

namespace katalox {

// The main window's printer for printer selection: made from the profile's
// default printer and kept, with the settings chosen in the print dialog, for
// as long as the program runs. The printouts do not use it.
class PrinterObject {
public:
    // Takes the profile's default printer when it is first asked for it: the
    // printing system is not asked while the program starts.
    PrinterObject();
    explicit PrinterObject(std::string_view profileText);
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    // False when no default printer was found or its driver is unknown.
    bool usable() const { return printer() != nullptr; }
    ChosenPrinter* printer() const;
    // The printer chosen in the printer setup, until the program ends.
    void choose(std::unique_ptr<ChosenPrinter> printer);

private:
    void make(std::string_view profileText) const;

    mutable bool m_made = false;
    mutable std::unique_ptr<ChosenPrinter> m_printer;
};

// Printer setup: PRINTERSETUPB ("Druckerinstallation") with the installed
// queues, modal through runModal; OK makes the chosen queue, with the options
// set under "&Setup", the printer object's printer. Does nothing for an
// unusable printer object. True when the user confirmed a choice.
bool runPrinterSetup(PrinterObject& printer, QWidget* parent);

} // namespace katalox
