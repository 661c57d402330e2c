/*
 * Implements the recording printer. Every drawing and document call builds a PrintCall and hands
 * it to record. record stamps the current font state on it, then stores it or passes it to the
 * sink, then tells the observer, and last asks the abort procedure. selectFont and
 * selectDefaultFont switch the font state that later calls carry.
 */
#include "tests/support/RecordingPrinterDevice.h"

namespace katalox {

namespace {
PrintCall call(PrintCall::Kind kind) {
    return {kind, 0, 0, 0, 0, {}, 0, false};
}
} // namespace

RecordingPrinterDevice::RecordingPrinterDevice() : RecordingPrinterDevice(Setup{}) {}

RecordingPrinterDevice::RecordingPrinterDevice(Setup setup) : m_setup(setup) {}

TextMetrics RecordingPrinterDevice::textMetrics() const {
    if (m_ownFont)
        return {m_font.height, 0, m_font.width};
    return m_setup.defaultFont;
}

void RecordingPrinterDevice::record(PrintCall call) {
    // The font state is stamped here rather than by each caller, so every call carries the font
    // selected when it is made. For the SelectFont call itself, that is the new font, because
    // selectFont sets m_font first.
    call.escapement = m_ownFont ? m_font.escapement : 0;
    call.labelFont = m_ownFont;
    if (m_sink)
        m_sink(call);
    else
        m_calls.push_back(call);
    if (m_observer)
        m_observer(call);
    // Every call except Dropped asks the abort procedure, and it does so only after the observer
    // has run, so an observer that acts mid-job does so before the check.
    if (call.kind != PrintCall::Kind::Dropped)
        queryAbort();
}

void RecordingPrinterDevice::textOut(int x, int y, std::string_view text) {
    record({PrintCall::Kind::TextOut, x, y, 0, 0, std::string(text), 0, false});
}

void RecordingPrinterDevice::drawLine(int x1, int y1, int x2, int y2) {
    record({PrintCall::Kind::Line, x1, y1, x2, y2, {}, 0, false});
}

void RecordingPrinterDevice::selectFont(const LogicalFont& font) {
    m_font = font;
    m_ownFont = true;
    record({PrintCall::Kind::SelectFont, font.height, font.width, 0, 0, font.faceName, 0, false});
}

void RecordingPrinterDevice::selectDefaultFont() {
    m_ownFont = false;
    record(call(PrintCall::Kind::SelectDefaultFont));
}

bool RecordingPrinterDevice::startDoc(std::string_view documentName) {
    if (m_setup.startDocFails)
        return false;
    record({PrintCall::Kind::StartDoc, 0, 0, 0, 0, std::string(documentName), 0, false});
    return true;
}

bool RecordingPrinterDevice::startPage() {
    record(call(PrintCall::Kind::StartPage));
    return true;
}

bool RecordingPrinterDevice::endPage() {
    record(call(PrintCall::Kind::EndPage));
    return true;
}

bool RecordingPrinterDevice::endDoc() {
    record(call(PrintCall::Kind::EndDoc));
    // EndDoc is recorded even when endDocFails is set; only the return value reports the failure.
    return !m_setup.endDocFails;
}

void RecordingPrinterDevice::dropDocument() {
    record(call(PrintCall::Kind::Dropped));
}

} // namespace katalox
