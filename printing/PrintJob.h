#pragma once

#include "platform/PrinterDevice.h"
#include "printing/PageFrame.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace katalox {

class ProgressWindow;

// What a printout needs from its surroundings.
struct PrintContext {
    // The main window: disabled while the job runs, owner of the messages.
    QWidget* owner = nullptr;
    // Makes the printer device; empty means the profile's default printer.
    std::function<std::unique_ptr<PrinterDevice>()> openPrinter;
    // The cancel button's acknowledgement; empty means the system's beep.
    std::function<void()> beep;
};

// How a printout ended.
enum class PrintOutcome {
    NothingToPrint, // no job was started (an empty list of labels)
    NoPrinter,      // "Drucker nicht bereit!" was shown
    NotStarted,     // the document could not be started
    Cancelled,      // the user pressed cancel
    Failed,         // the document could not be finished (not handed to the printer)
    Finished,
};

// The percent figure for entry i of n.
enum class ProgressRule {
    OneShot,      // 100 once
    ShareOfN,     // i * 100 / n
    ShareOfNLess1 // i * 100 / (n - 1); 100 for a single entry
};
unsigned progressPercent(ProgressRule rule, long long i, long long n);

// One print job: the printer device, the progress window and the abort flag.
// Making it starts the job (window shown, owner disabled); destroying it ends
// the job (device released, owner enabled, window closed).
class PrintJob {
public:
    PrintJob(const PrintContext& context, std::string_view reportTitle);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool hasPrinter() const { return m_device != nullptr; }
    PrinterDevice& device() { return *m_device; }
    ProgressWindow& progressWindow() { return *m_window; }

    // Registers abortCheck with the device and starts the document.
    bool startDocument();
    // Ends the document; false when it could not be handed on.
    bool endDocument();
    bool documentEnded() const { return m_ended; }

    bool aborted() const;
    void setProgress(unsigned percent);
    // Lets the user interface run; true to go on, false once cancel was pressed.
    // Cheap enough for a device that asks after every text: posted events
    // (a queued click) are delivered each time, the window system and timers
    // get their turn every few milliseconds.
    bool abortCheck();

private:
    std::unique_ptr<PrinterDevice> m_device;
    std::unique_ptr<ProgressWindow> m_window;
    QPointer<QWidget> m_owner;
    bool m_ended = false;
    QElapsedTimer m_sinceEvents; // since the window system last had its turn
};

// Runs one printout: the job, the "Drucker nicht bereit!" message, the start
// of the document and the page metrics; content draws the pages and ends the
// document unless the job was cancelled.
PrintOutcome runPrintout(const PrintContext& context, std::string_view reportTitle,
                         const std::function<void(PrintJob&, const PageMetrics&)>& content);

// The pages of a printout of n entries, perPage on a page: heading on every
// page, the progress figure and drawEntry(i, k) for entry i at place k of its
// page, the foot with the page number, and the end of the document. Stops
// before the next entry once the job is cancelled. The first skipPlaces
// places of the first page stay empty (a sheet of labels already partly used).
void printEntryPages(PrintJob& job, const PageMetrics& metrics, std::string_view reportTitle, int n,
                     int perPage, ProgressRule rule,
                     const std::function<void(int i, int k)>& drawEntry, int skipPlaces = 0);

} // namespace katalox
