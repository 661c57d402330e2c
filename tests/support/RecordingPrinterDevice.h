#pragma once

#include "platform/PrinterDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace katalox {

// One operation as the recording device saw it.
struct PrintCall {
    enum class Kind {
        StartDoc,
        StartPage,
        EndPage,
        EndDoc,
        TextOut,
        Line,
        SelectFont,
        SelectDefaultFont,
        Dropped, // the abort procedure answered stop
    };
    Kind kind;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    std::string text;       // TextOut: the text; StartDoc: the document name
    int escapement = 0;     // of the font selected when the call was made
    bool labelFont = false; // a font of its own was selected (not the default)
};

// A printer for tests and benchmarks: fixed metrics, every call recorded with
// its arguments. The abort procedure is asked after every call, as a spooler
// that checks often would.
class RecordingPrinterDevice : public PrinterDevice {
public:
    struct Setup {
        PhysicalPageSize page{2400, 3300};
        TextMetrics defaultFont{50, 0, 30};
        bool startDocFails = false;
        bool endDocFails = false; // the document cannot be handed on
    };

    RecordingPrinterDevice();
    explicit RecordingPrinterDevice(Setup setup);

    // Called with each call after it is recorded (for tests that act mid-job).
    void setObserver(std::function<void(const PrintCall&)> observer) {
        m_observer = std::move(observer);
    }
    // Calls go to the sink only and are not kept (long printouts).
    void setSink(std::function<void(const PrintCall&)> sink) { m_sink = std::move(sink); }

    const std::vector<PrintCall>& calls() const { return m_calls; }

    PhysicalPageSize physicalPageSize() const override { return m_setup.page; }
    TextMetrics textMetrics() const override;
    void textOut(int x, int y, std::string_view text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void selectFont(const LogicalFont& font) override;
    void selectDefaultFont() override;
    bool startDoc(std::string_view documentName) override;
    bool startPage() override;
    bool endPage() override;
    bool endDoc() override;

protected:
    void dropDocument() override;

private:
    void record(PrintCall call);

    Setup m_setup;
    bool m_ownFont = false;
    LogicalFont m_font;
    std::vector<PrintCall> m_calls;
    std::function<void(const PrintCall&)> m_observer;
    std::function<void(const PrintCall&)> m_sink;
};

} // namespace katalox
