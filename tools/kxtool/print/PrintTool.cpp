/*
 * Opens the printer a request names, runs the chosen printout on it, and turns the outcome into an
 * exit code with one error message. openPrinterOf picks a PDF file, the default queue or a named
 * CUPS queue. print calls the opener once, before any printout runs, and hands the device over
 * through the print context.
 */
#include "tools/kxtool/print/PrintTool.h"

#include "core/WorkRecord.h"
#include "platform/DefaultPrinter.h"
#include "printing/ListPrintouts.h"
#include "printing/SignaturLabels.h"
#include "printing/WorkReports.h"

#include <ostream>

namespace kxtool {

using katalox::PrintOutcome;

// Returns the error's code after reporting its message, so callers can return the result directly.
int PrintTool::failed(const PrintError& error) {
    fail(m_io, error.message);
    return error.code;
}

std::unique_ptr<katalox::PrinterDevice> PrintTool::openPrinterOf(const PrintRequest& request,
                                                                 PrintError& error) {
    using katalox::makePrinterDevice;
    // A PDF path takes precedence over any queue, and an empty queue name selects the system
    // default.
    if (request.pdfPath) {
        auto device = makePrinterDevice({"", "PDF", *request.pdfPath});
        if (!device)
            error = {1, "cannot write a PDF file to \"" + *request.pdfPath + "\""};
        return device;
    }
    if (request.queue->empty()) {
        auto device = katalox::openDefaultPrinter();
        if (!device)
            error = {1, "no default print queue is set up (lpstat -d names it)"};
        return device;
    }
    auto device = makePrinterDevice({*request.queue, "CUPS", ""});
    if (!device)
        error = {1, "no print queue is called \"" + *request.queue + "\" (lpstat -p lists them)"};
    return device;
}

int PrintTool::print(const OpenPrinter& openPrinter) {
    const PrintRequest& request = m_prepared.request();
    const katalox::Library& library = m_prepared.library();
    PrintError error;
    std::unique_ptr<katalox::PrinterDevice> device = openPrinter(request, error);
    if (!device)
        return failed(error);
    katalox::PrintContext context;
    // The lambda moves the device out, so only the first request for a printer receives it. beep
    // does nothing.
    context.openPrinter = [&device] { return std::move(device); };
    context.beep = [] {};
    PrintOutcome outcome = PrintOutcome::Failed;
    switch (request.printout) {
    case Printout::Labels:
        outcome =
            katalox::printSignaturLabels(context, m_prepared.labelTexts(), request.firstPlace);
        break;
    case Printout::LibraryReport:
        outcome = katalox::printLibraryReport(context, library);
        break;
    case Printout::FoundReport:
        outcome = katalox::printFoundWorksReport(context, library, m_prepared.positions());
        break;
    case Printout::WorkReport: {
        katalox::WorkRecord work;
        // Only the first found position is printed.
        library.catalogue.readWorkAt(m_prepared.positions().front(), work);
        outcome =
            katalox::printWorkReport(context, work, library.shelves, katalox::kTitleCurrentWork);
        break;
    }
    case Printout::IndexList: {
        katalox::Indexliste list;
        katalox::fillIndexList(request.listKind, library, list);
        outcome = katalox::printIndexList(context, list, katalox::indexListTitle(request.listKind));
        break;
    }
    }
    // Names the PDF file or queue so that the failure message says where the document was meant to
    // go.
    const std::string where =
        request.pdfPath ? "\"" + *request.pdfPath + "\""
                        : (request.queue->empty() ? std::string("the default print queue")
                                                  : "the queue \"" + *request.queue + "\"");
    // Finished gives 0. NotStarted and every other outcome give exit code 1 with a message.
    switch (outcome) {
    case PrintOutcome::Finished:
        return 0;
    case PrintOutcome::NotStarted:
        return failed({1, "cannot start the document on " + where});
    default:
        return failed({1, "the document did not reach " + where});
    }
}

} // namespace kxtool
