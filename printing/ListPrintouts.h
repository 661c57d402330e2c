#pragma once

#include "printing/PrintJob.h"

#include "core/Indexliste.h"
#include "core/SortedTextCollection.h"

#include <string_view>

namespace katalox {

// The report title of the printout of each kind of index list.
std::string_view indexListTitle(Listenart kind);

// The lines of an index list, as many to a page as fit between heading and
// foot (at least one, however short the page).
PrintOutcome printIndexList(const PrintContext& context, const SortedTextCollection& lines,
                            std::string_view reportTitle);
// One line alone on one page.
PrintOutcome printListLine(const PrintContext& context, std::string_view line,
                           std::string_view reportTitle);

} // namespace katalox
