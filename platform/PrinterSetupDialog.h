#pragma once

#include "platform/PrintSupport.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;

namespace katalox {

// An installed print queue and the port (device) it prints to.
struct PrinterQueue {
    QString name;
    QString port;
};

// The print queues installed on the system (CUPS: every destination with its
// device URI). The print system is asked only when this is called.
std::vector<PrinterQueue> installedPrinterQueues();

// While alive, installedPrinterQueues answers these queues.
class ScopedPrinterQueues {
public:
    explicit ScopedPrinterQueues(std::vector<PrinterQueue> queues);
    ~ScopedPrinterQueues();
    ScopedPrinterQueues(const ScopedPrinterQueues&) = delete;
    ScopedPrinterQueues& operator=(const ScopedPrinterQueues&) = delete;

private:
    std::optional<std::vector<PrinterQueue>> m_previous;
};

// PRINTERSETUPB, "Druckerinstallation": the list "&Drucker und Schnittstelle"
// (100) of the installed queues as "queue an port", "&Setup" (101) with the
// chosen queue's page options, OK (1) and "Abbrechen" (2). It only chooses: the
// printouts keep printing on the default printer.
class PrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    // current: the queue chosen so far, selected when the dialog opens.
    PrinterSetupDialog(std::vector<PrinterQueue> queues, const QString& current,
                       QWidget* parent = nullptr);
    ~PrinterSetupDialog() override;

    // The queue chosen in the list; empty when there is none.
    QString chosenQueue() const;
    // A printer for the chosen queue with the options set under "&Setup".
    std::unique_ptr<ChosenPrinter> takePrinter();

private:
    void showOptions();

    std::vector<PrinterQueue> m_queues;
    QComboBox* m_list = nullptr;
    std::unique_ptr<ChosenPrinter> m_printer; // of the queue whose options were shown
};

} // namespace katalox
