#pragma once

#include "tools/kxtool/PrintRequest.h"

#include "platform/PrinterDevice.h"

#include <functional>
#include <memory>

namespace kxtool {

// kxtool print in two steps: prepare reads the arguments, the library and
// the works to print with the core alone; print then draws them with the
// window's printouts (it needs a QApplication) on the printer the request names.
class PrintTool {
public:
    // Makes the printer device for a request; none when it cannot be made,
    // with the reason in `error`.
    using OpenPrinter = std::function<std::unique_ptr<katalox::PrinterDevice>(
        const PrintRequest& request, PrintError& error)>;

    explicit PrintTool(Io& io) : m_io(io) {}

    // 0 when there is something to print, else the exit code after one line.
    int prepare(const Args& args) { return m_prepared.prepare(args, m_io); }
    // The exit code: 0 when the printer or file took the whole document.
    int print(const OpenPrinter& openPrinter = openPrinterOf);

    // The PDF file, the default queue or the named CUPS queue.
    static std::unique_ptr<katalox::PrinterDevice> openPrinterOf(const PrintRequest& request,
                                                                 PrintError& error);

private:
    int failed(const PrintError& error);

    Io& m_io;
    PreparedPrint m_prepared;
};

} // namespace kxtool
