#include "printing/PageFrame.h"

#include <string>

namespace katalox {

PageMetrics measurePage(const PrinterDevice& device) {
    const PhysicalPageSize page = device.physicalPageSize();
    const TextMetrics tm = device.textMetrics();
    PageMetrics m;
    m.pageWidth = static_cast<std::int16_t>(page.x);
    // The line height adds the font's external leading and two more units.
    m.lineHeight = static_cast<std::int16_t>(tm.height + tm.externalLeading + 2);
    // e.g. a page 3300 units high with 50-unit lines gives 66 - 5 = 61.
    m.linesPerPage = static_cast<std::int16_t>(page.y / m.lineHeight - 5);
    m.charsPerLine =
        static_cast<std::int16_t>(tm.aveCharWidth > 0 ? m.pageWidth / tm.aveCharWidth : 0);
    return m;
}

void drawCentered(PrinterDevice& device, int y, std::string_view text) {
    const int width = device.physicalPageSize().x;
    const int average = device.textMetrics().aveCharWidth;
    // The width is estimated from the average character width; text wider than the page gives a
    // negative x.
    const int x = (width - static_cast<int>(text.size()) * average) / 2;
    device.textOut(x, y, text);
}

void drawRule(PrinterDevice& device, int y) {
    const PageMetrics m = measurePage(device);
    // Measures the device again for each rule and draws charsPerLine + 1 hyphens at kRuleStep
    // spacing.
    for (int i = 0; i <= m.charsPerLine; ++i)
        device.textOut(kRuleStep * i, y, "-");
}

void beginReportPage(PrinterDevice& device, std::string_view documentName,
                     std::string_view creditLine, std::string_view reportTitle, int lineHeight) {
    device.startPage();
    drawCentered(device, 1 * lineHeight, documentName);
    drawCentered(device, 2 * lineHeight, creditLine);
    drawRule(device, 3 * lineHeight);
    drawCentered(device, 5 * lineHeight, reportTitle);
}

void endReportPage(PrinterDevice& device, int linesPerPage, int pageNumber, int lineHeight) {
    const std::string number = std::to_string(pageNumber);
    drawRule(device, (linesPerPage - 1) * lineHeight);
    drawCentered(device, linesPerPage * lineHeight, number);
    device.endPage();
}

} // namespace katalox
