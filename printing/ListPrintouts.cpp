/*
 * Prints index lists and single lines. Each printout hands runPrintout a callback that calls
 * printEntryPages with an entry count, the entries per page and a drawing callback that gets the
 * entry i and its line k on the page.
 */
#include "printing/ListPrintouts.h"

#include <algorithm>
#include <string>

namespace katalox {

std::string_view indexListTitle(Listenart kind) {
    static constexpr std::string_view kTitles[] = {
        "Autoren-Liste",    "Titel-Liste",       "Verlags-Liste",
        "Schlagwort-Liste", "Herausgeber-Liste", "Regal-Liste",
    };
    // Indexed by the enumerator's value, so the six titles follow Listenart's order.
    return kTitles[static_cast<int>(kind)];
}

PrintOutcome printIndexList(const PrintContext& context, const SortedTextCollection& lines,
                            std::string_view reportTitle) {
    return runPrintout(context, reportTitle, [&](PrintJob& job, const PageMetrics& m) {
        // Seven lines at the top and two at the foot stay free; a page too
        // short for that still takes one line.
        const int perPage = std::max(1, m.linesPerPage - 7 - 2);
        printEntryPages(job, m, reportTitle, lines.count(), perPage, ProgressRule::ShareOfNLess1,
                        [&](int i, int k) {
                            job.device().textOut(kLabelColumn, (kFirstBodyLine + k) * m.lineHeight,
                                                 lines.at(i));
                        });
    });
}

PrintOutcome printListLine(const PrintContext& context, std::string_view line,
                           std::string_view reportTitle) {
    // The callback draws from this copy, which this call owns.
    const std::string copy(line);
    return runPrintout(context, reportTitle, [&](PrintJob& job, const PageMetrics& m) {
        printEntryPages(job, m, reportTitle, 1, 1, ProgressRule::OneShot, [&](int, int) {
            job.device().textOut(m.pageWidth / 6, 9 * m.lineHeight, copy);
        });
    });
}

} // namespace katalox
