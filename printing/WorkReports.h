#pragma once

#include "printing/PrintJob.h"

#include "core/Library.h"
#include "core/WorkRecord.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace katalox {

inline constexpr std::string_view kTitleCurrentWork = "Aktuelles Werk";
inline constexpr std::string_view kTitleMarkedWork = "Markiertes Werk";
inline constexpr std::string_view kTitleWholeLibrary = "Gesamte Bibliothek";
inline constexpr std::string_view kTitleFoundWorks = "Liste aller gefundenen Werke";

// Draws one work as a labelled block from line `line` on; leaves `line` on the
// last line drawn (a long remark takes one or two more lines).
void printWorkBlock(PrinterDevice& device, const WorkRecord& work, const ShelfList& shelves,
                    int valueColumn, int lineHeight, int& line);

// One work on one page.
PrintOutcome printWorkReport(const PrintContext& context, const WorkRecord& work,
                             const ShelfList& shelves, std::string_view reportTitle);
// Every work of the catalogue, three to a page.
PrintOutcome printLibraryReport(const PrintContext& context, const Library& library);
// The works at the given catalogue positions, in that order, three to a page.
PrintOutcome printFoundWorksReport(const PrintContext& context, const Library& library,
                                   std::span<const std::int16_t> positions);

} // namespace katalox
