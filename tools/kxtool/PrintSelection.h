#pragma once

#include "core/Library.h"
#include "core/Suchattribute.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kxtool {

// A call number as typed ("RO-12", "ro-12"): the call-number grammar after the
// code's letters are turned into upper case. Texts are Windows-1252.
struct CallNumber {
    std::string code;
    long number = 0;
};
std::optional<CallNumber> parseCallNumber(std::string_view text);
// A shelf code as typed ("RO", "ro"): the grammar's after its letters are
// turned into upper case; the code so formed.
std::optional<std::string> parseShelfCode(std::string_view text);

// A failed step: the exit status (2 for wrong usage, 1 for a refusal) and the
// one line that says why.
struct PrintError {
    int code = 1;
    std::string message;
};

// One call number ("RO-12") or the call numbers of one shelf from..to
// ("RO-1..RO-40"), as one argument of the command line.
struct CallNumberRange {
    std::string code;
    long first = 0;
    long last = 0;
    bool single = true;
    std::string text; // as given, for messages
};

// Reads "RO-12" or "RO-1..RO-40"; a range across two shelves or one that runs
// backwards is wrong usage.
std::optional<CallNumberRange> parseCallNumberRange(std::string_view text, PrintError& error);

// Which works a printout takes: call numbers and ranges, a whole shelf, or the
// works a search finds.
struct WorkSelection {
    std::vector<CallNumberRange> ranges;
    std::optional<std::string> shelfCode;
    std::optional<katalox::Suchattribute> criteria;

    bool empty() const { return ranges.empty() && !shelfCode && !criteria; }
};

// The catalogue positions of the selected works in the order they are
// printed: each call number and range in the order given (a range by running
// number), a shelf by running number, a search in the order its result shows.
// A call number that names no work, a range or shelf without works, a shelf
// code that no shelf has and a search that finds nothing are refused.
std::optional<std::vector<std::int16_t>>
selectWorks(const WorkSelection& selection, const katalox::Library& library, PrintError& error);

} // namespace kxtool
