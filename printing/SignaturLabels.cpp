/*
 * Prints call-number labels. drawLabel writes one call number in the turned label font,
 * printSignaturLabel puts the current work and its label on a single page, and printSignaturLabels
 * fills sheets of kLabelsPerSheet labels through printEntryPages. Each printout runs inside
 * runPrintout, which owns the job, its progress window and the not-ready message.
 */
#include "printing/SignaturLabels.h"

#include <algorithm>
#include <vector>

namespace katalox {

LogicalFont labelFont() {
    LogicalFont f;
    f.height = 100;
    f.width = 50;
    f.escapement = 900;
    f.orientation = 0;
    f.weight = 700;
    f.charSet = 0;
    f.quality = 2;
    f.pitchAndFamily = 0x22;
    f.faceName = "Arial";
    return f;
}

void drawLabel(PrinterDevice& device, int x0, int y0, std::string_view signatur) {
    device.selectFont(labelFont());
    // Each byte is its own textOut, 100 units further along, so the third character of a call
    // number lands at x0 + 200.
    for (std::size_t j = 0; j < signatur.size(); ++j)
        device.textOut(x0 + 100 * static_cast<int>(j), y0, signatur.substr(j, 1));
    // Restoring the default font keeps later text on the page from being turned.
    device.selectDefaultFont();
}

PrintOutcome printSignaturLabel(const PrintContext& context, const WorkRecord& work) {
    // The drawing lambda reads only this copy.
    const WorkRecord copy = work;
    return runPrintout(context, kTitleCurrentLabel, [&](PrintJob& job, const PageMetrics& m) {
        PrinterDevice& device = job.device();
        const int valueColumn = m.pageWidth / 6;
        const int lh = m.lineHeight;
        printEntryPages(job, m, kTitleCurrentLabel, 1, 1, ProgressRule::OneShot, [&](int, int) {
            device.textOut(kLabelColumn, 7 * lh, "Autoren:");
            device.textOut(valueColumn, 7 * lh, fieldText(copy, WorkField::Autoren));
            device.textOut(kLabelColumn, 8 * lh, "Titel:");
            device.textOut(valueColumn, 8 * lh, fieldText(copy, WorkField::Titel));
            device.textOut(kLabelColumn, 9 * lh, "Jahr:");
            device.textOut(valueColumn, 9 * lh, fieldText(copy, WorkField::Jahr));
            device.textOut(kLabelColumn, 12 * lh, "Signatur:");
            drawLabel(device, valueColumn, 12 * lh + 150, fieldText(copy, WorkField::Signatur));
        });
    });
}

PrintOutcome printNewSignaturLabels(const PrintContext& context,
                                    const SortedTextCollection& signaturen) {
    const std::vector<std::string> inOrder(signaturen.begin(), signaturen.end());
    return printSignaturLabels(context, inOrder);
}

PrintOutcome printSignaturLabels(const PrintContext& context,
                                 std::span<const std::string> signaturen, int firstPlace) {
    const int n = static_cast<int>(signaturen.size());
    if (n == 0)
        return PrintOutcome::NothingToPrint;
    // Out-of-range values are clamped: 0 gives skip 0 and 15 gives skip 9. With firstPlace 4, skip
    // is 3, the first label sits at place 3, and entry 7 reaches place 10, which starts a second
    // sheet at place 0.
    const int skip = std::clamp(firstPlace, 1, kLabelsPerSheet) - 1;
    return runPrintout(context, kTitleNewLabels, [&](PrintJob& job, const PageMetrics& m) {
        const int x0 = (m.pageWidth / 6) / 6;
        printEntryPages(
            job, m, kTitleNewLabels, n, kLabelsPerSheet, ProgressRule::ShareOfN,
            [&](int i, int k) {
                // Labels stack down the sheet 280 units apart, starting at 500, so place 3 is
                // drawn at y = 280·3 + 500 = 1340.
                drawLabel(job.device(), x0, 280 * k + 500, signaturen[static_cast<std::size_t>(i)]);
            },
            skip);
    });
}

} // namespace katalox
