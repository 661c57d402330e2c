#pragma once

#include "printing/PrintJob.h"

#include "core/SortedTextCollection.h"
#include "core/WorkRecord.h"

#include <span>
#include <string>
#include <string_view>

namespace katalox {

inline constexpr std::string_view kTitleCurrentLabel = "Aktuelle Signatur";
inline constexpr std::string_view kTitleNewLabels = "Neu eingef\xFCgte Werk-Signaturen";

// The label font: 100 units high, 50 wide, bold, turned a quarter to the left.
LogicalFont labelFont();

// Draws the call number one character at a time, 100 units apart, in the
// label font, then selects the device's default font again.
void drawLabel(PrinterDevice& device, int x0, int y0, std::string_view signatur);

// The current work's authors, title, year and call-number label on one page.
PrintOutcome printSignaturLabel(const PrintContext& context, const WorkRecord& work);
inline constexpr int kLabelsPerSheet = 10;

// The call numbers of the list, ten labels to a page. An empty list prints
// nothing and shows nothing.
PrintOutcome printNewSignaturLabels(const PrintContext& context,
                                    const SortedTextCollection& signaturen);
// The same labels for call numbers in the given order; the first firstPlace - 1
// places (1 to 10) of the first sheet stay empty, so a sheet already partly
// used is filled from its first free place on.
PrintOutcome printSignaturLabels(const PrintContext& context,
                                 std::span<const std::string> signaturen, int firstPlace = 1);

} // namespace katalox
