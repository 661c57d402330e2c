#include "printing/PrintJob.h"

#include "platform/DefaultPrinter.h"
#include "platform/Windows1252.h"
#include "printing/ProgressWindow.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace katalox {

namespace {

// How long a click on the window system's side may wait while the printer
// spools.
constexpr qint64 kEventIntervalMs = 20;

void showPrinterNotReady(QWidget* owner) {
    showMessage(owner, QStringLiteral("Drucker nicht bereit!"), QStringLiteral("FEHLER"),
                MessageIcon::Stop, MessageButtons::Ok);
}

} // namespace

unsigned progressPercent(ProgressRule rule, long long i, long long n) {
    switch (rule) {
    case ProgressRule::OneShot:
        return 100;
    case ProgressRule::ShareOfN:
        return n > 0 ? static_cast<unsigned>(i * 100 / n) : 100;
    case ProgressRule::ShareOfNLess1:
        // A single entry is the whole printout.
        return n > 1 ? static_cast<unsigned>(i * 100 / (n - 1)) : 100;
    }
    return 100;
}

PrintJob::PrintJob(const PrintContext& context, std::string_view reportTitle)
    : m_device(context.openPrinter ? context.openPrinter() : openDefaultPrinter()),
      m_window(std::make_unique<ProgressWindow>(context.beep)), m_owner(context.owner) {
    // The window is a window of its own (the disabled main window would
    // disable it too) that keeps input to itself while the job runs.
    m_window->setWindowModality(Qt::ApplicationModal);
    if (m_owner) {
        m_window->winId();
        if (QWindow* ownerWindow = m_owner->window()->windowHandle())
            m_window->windowHandle()->setTransientParent(ownerWindow);
    }
    m_window->setTitle(fromWindows1252(reportTitle));
    m_window->show();
    if (m_owner)
        m_owner->setEnabled(false);
}

PrintJob::~PrintJob() {
    m_device.reset();
    if (m_owner)
        m_owner->setEnabled(true);
    m_window->hide();
}

bool PrintJob::startDocument() {
    m_device->setAbortProc([this] { return abortCheck(); });
    return m_device->startDoc(kDocumentName);
}

bool PrintJob::endDocument() {
    m_ended = m_device->endDoc();
    return m_ended;
}

bool PrintJob::aborted() const {
    return m_window->abortRequested();
}

void PrintJob::setProgress(unsigned percent) {
    m_window->setPercent(percent);
}

bool PrintJob::abortCheck() {
    // Processing all events polls the window system, which costs far more than
    // drawing a text; posted events alone are only a queue to empty.
    if (!m_sinceEvents.isValid() || m_sinceEvents.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.start();
    } else {
        QCoreApplication::sendPostedEvents();
    }
    return !aborted();
}

PrintOutcome runPrintout(const PrintContext& context, std::string_view reportTitle,
                         const std::function<void(PrintJob&, const PageMetrics&)>& content) {
    {
        PrintJob job(context, reportTitle);
        if (job.hasPrinter()) {
            if (!job.startDocument())
                return PrintOutcome::NotStarted;
            content(job, measurePage(job.device()));
            if (job.aborted())
                return PrintOutcome::Cancelled;
            return job.documentEnded() ? PrintOutcome::Finished : PrintOutcome::Failed;
        }
    }
    // The job is over (window closed, owner enabled) before the message shows.
    showPrinterNotReady(context.owner);
    return PrintOutcome::NoPrinter;
}

void printEntryPages(PrintJob& job, const PageMetrics& metrics, std::string_view reportTitle, int n,
                     int perPage, ProgressRule rule,
                     const std::function<void(int i, int k)>& drawEntry, int skipPlaces) {
    if (job.aborted())
        return;
    PrinterDevice& device = job.device();
    int page = 1;
    beginReportPage(device, kDocumentName, kCreditLine, reportTitle, metrics.lineHeight);
    for (int i = 0; i < n && !job.aborted(); ++i) {
        const int place = i + skipPlaces;
        const int k = place % perPage;
        if (k == 0 && place > 0) {
            endReportPage(device, metrics.linesPerPage, page, metrics.lineHeight);
            if (job.aborted())
                break;
            beginReportPage(device, kDocumentName, kCreditLine, reportTitle, metrics.lineHeight);
            ++page;
        }
        job.setProgress(progressPercent(rule, i, n));
        drawEntry(i, k);
    }
    if (job.aborted())
        return;
    endReportPage(device, metrics.linesPerPage, page, metrics.lineHeight);
    job.endDocument();
}

} // namespace katalox
