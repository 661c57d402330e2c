/*
 * Prints catalogue works as labelled blocks. printWorkBlock draws one work's fields from a given
 * line on, with "---" for empty optional fields, and wraps the remark over up to three lines.
 * printWorkReport puts one block on a page. printLibraryReport and printFoundWorksReport both go
 * through printWorks, which reads each work by catalogue position and places three blocks to a
 * page.
 */
#include "printing/WorkReports.h"

#include "core/Signatur.h"

#include <string>

namespace katalox {

namespace {

constexpr std::string_view kNone = "---";
constexpr std::size_t kRemarkLine = 60;

std::string_view orNone(std::string_view value) {
    return value.empty() ? kNone : value;
}

// Three works to a page, their blocks starting on these lines.
constexpr int kBlockLines[3] = {7, 24, 41};

// positionOf maps entry i to a catalogue position. With ShareOfNLess1 and n = 3, the figures run
// 0, 50, 100. Blocks start 17 lines apart and the longest block ends at its start + 13, so blocks
// on a page do not overlap.
PrintOutcome printWorks(const PrintContext& context, const Library& library,
                        std::string_view reportTitle, int n,
                        const std::function<int(int)>& positionOf) {
    return runPrintout(context, reportTitle, [&](PrintJob& job, const PageMetrics& m) {
        const int valueColumn = m.pageWidth / 6;
        // One record is reused across all entries and is filled by readWorkAt before each block is
        // drawn.
        WorkRecord work;
        printEntryPages(job, m, reportTitle, n, 3, ProgressRule::ShareOfNLess1, [&](int i, int k) {
            library.catalogue.readWorkAt(positionOf(i), work);
            // k is the place from printEntryPages, always below 3 here. line is a local because
            // printWorkBlock advances it.
            int line = kBlockLines[k];
            printWorkBlock(job.device(), work, library.shelves, valueColumn, m.lineHeight, line);
        });
    });
}

} // namespace

void printWorkBlock(PrinterDevice& device, const WorkRecord& work, const ShelfList& shelves,
                    int valueColumn, int lineHeight, int& line) {
    // The second column pairs Band, Jahrgang and Heftnummer with the rows of Signatur, Auflage and
    // Seiten.
    const int secondValueColumn = valueColumn + kSecondLabelColumn;
    const auto field = [&](WorkField f) { return fieldText(work, f); };
    const auto put = [&](int x, int lineNo, std::string_view text) {
        device.textOut(x, lineNo * lineHeight, text);
    };
    // L stays at the block's first line; line only takes the value from the remark on.
    const int L = line;
    put(kLabelColumn, L, "Autoren:");
    put(valueColumn, L, field(WorkField::Autoren));
    put(kLabelColumn, L + 1, "Titel:");
    put(valueColumn, L + 1, field(WorkField::Titel));
    put(kLabelColumn, L + 2, "Herausgeber:");
    put(valueColumn, L + 2, orNone(field(WorkField::Herausgeber)));
    put(kLabelColumn, L + 3, "Ort:");
    put(valueColumn, L + 3, field(WorkField::Ort));
    put(kLabelColumn, L + 4, "Verlag:");
    put(valueColumn, L + 4, field(WorkField::Verlag));
    put(kLabelColumn, L + 5, "Jahr:");
    put(valueColumn, L + 5, field(WorkField::Jahr));
    put(kLabelColumn, L + 6, "Regal:");
    const std::string_view signatur = field(WorkField::Signatur);
    // A code no shelf has prints "hallo", the text shelfNameForCode gives for it.
    put(valueColumn, L + 6, shelves.shelfNameForCode(shelfCodeOf(signatur)));
    put(kLabelColumn, L + 7, "Signatur:");
    put(valueColumn, L + 7, signatur);
    put(kSecondLabelColumn, L + 7, "Band:");
    put(secondValueColumn, L + 7, orNone(field(WorkField::Band)));
    put(kLabelColumn, L + 8, "Auflage:");
    put(valueColumn, L + 8, orNone(field(WorkField::Auflage)));
    put(kSecondLabelColumn, L + 8, "Jahrgang:");
    put(secondValueColumn, L + 8, orNone(field(WorkField::Jahrgang)));
    put(kLabelColumn, L + 9, "Seiten:");
    put(valueColumn, L + 9, orNone(field(WorkField::Seiten)));
    put(kSecondLabelColumn, L + 9, "Heftnummer:");
    put(secondValueColumn, L + 9, orNone(field(WorkField::Heftnummer)));
    put(kLabelColumn, L + 10, "Schlagworte:");
    put(valueColumn, L + 10, orNone(field(WorkField::Schlagworte)));

    // The remark starts on the twelfth line of the block, and only this part moves line further.
    line = L + 11;
    put(kLabelColumn, line, "Bemerkung:");
    const std::string_view remarkField = field(WorkField::Bemerkung);
    if (remarkField.empty()) {
        put(valueColumn, line, kNone);
        return;
    }
    // A typed line break (CR LF) prints as two blanks; a lone CR or LF from a
    // damaged file becomes one blank.
    std::string remark(remarkField);
    for (char& c : remark)
        if (c == '\r' || c == '\n')
            c = ' ';
    // Example: a 130-character remark prints characters 0–59 on L+11, 60–119 on L+12 and the last
    // 10 on L+13, leaving line at L+13. A 100-character remark takes L+11 and L+12.
    if (remark.size() <= kRemarkLine) {
        put(valueColumn, line, remark);
        return;
    }
    const std::string_view text(remark);
    put(valueColumn, line, text.substr(0, kRemarkLine));
    ++line;
    if (text.size() > 2 * kRemarkLine) {
        put(valueColumn, line, text.substr(kRemarkLine, kRemarkLine));
        ++line;
        // The third line takes everything beyond 120 characters, however long.
        put(valueColumn, line, text.substr(2 * kRemarkLine));
    } else {
        put(valueColumn, line, text.substr(kRemarkLine));
    }
}

PrintOutcome printWorkReport(const PrintContext& context, const WorkRecord& work,
                             const ShelfList& shelves, std::string_view reportTitle) {
    // The page is drawn from this copy of the work.
    const WorkRecord copy = work;
    return runPrintout(context, reportTitle, [&](PrintJob& job, const PageMetrics& m) {
        const int valueColumn = m.pageWidth / 6;
        printEntryPages(job, m, reportTitle, 1, 1, ProgressRule::OneShot, [&](int, int) {
            // A single work starts at kFirstBodyLine, not at a three-to-a-page block line.
            int line = kFirstBodyLine;
            printWorkBlock(job.device(), copy, shelves, valueColumn, m.lineHeight, line);
        });
    });
}

PrintOutcome printLibraryReport(const PrintContext& context, const Library& library) {
    const PackedCollection* works = library.catalogue.collection();
    // A catalogue with no collection counts as empty. The job still runs and prints one page with
    // only its heading and foot.
    const int n = works ? works->count() : 0;
    return printWorks(context, library, kTitleWholeLibrary, n, [](int i) { return i; });
}

PrintOutcome printFoundWorksReport(const PrintContext& context, const Library& library,
                                   std::span<const std::int16_t> positions) {
    const int n = static_cast<int>(positions.size());
    // The span is captured by value, and each int16 position is widened to int for readWorkAt.
    return printWorks(context, library, kTitleFoundWorks, n,
                      [positions](int i) { return positions[static_cast<std::size_t>(i)]; });
}

} // namespace katalox
