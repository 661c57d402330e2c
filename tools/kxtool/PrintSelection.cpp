/*
 * Turns typed call numbers, ranges and shelf codes into the forms the core uses, and resolves a
 * WorkSelection into catalogue positions. Typed text is formed the way the window's call-number
 * field forms it (formSignatur) before parseSignatur reads it. selectWorks appends the works of
 * the ranges, then of the shelf, then of the search. Any source that yields nothing refuses the
 * whole selection with status 1, while the parsing refusals carry status 2. Positions are not
 * deduplicated, so overlapping ranges repeat works.
 */
#include "tools/kxtool/PrintSelection.h"

#include "tools/kxtool/Windows1252Text.h"

#include "core/CaseFold.h"
#include "core/FixedText.h"
#include "core/Search.h"
#include "core/Signatur.h"
#include "core/TextCompare.h"
#include "core/WorkFields.h"

#include <algorithm>

namespace kxtool {

namespace {

using katalox::compareTextNoCase;

// Shelf codes match regardless of letter case, so "ro" equals "RO".
bool sameCode(std::string_view a, std::string_view b) {
    return compareTextNoCase(a, b) == 0;
}

// Texts are held as Windows-1252 and are converted to UTF-8 for the messages.
std::string quoted(std::string_view windows1252) {
    return "\"" + toUtf8(windows1252) + "\"";
}

// A work of the catalogue as a label sees it: its shelf code, running number
// and position.
struct NumberedWork {
    // The running number parsed from the work's call number, the key of the sort below.
    long number;
    std::int16_t position;
};

// The works whose call number has the code and a running number in
// [first, last], by running number (works of one number in catalogue order).
std::vector<std::int16_t> worksNumbered(const katalox::Library& library, std::string_view code,
                                        long first, long last) {
    // Each range scans the whole catalogue once. Works whose stored call number does not parse are
    // skipped.
    std::vector<NumberedWork> found;
    if (const katalox::PackedCollection* works = library.catalogue.collection()) {
        for (int i = 0; i < works->count(); ++i) {
            // Read as the window's look-up sees it: letter case of a-z ignored.
            const auto call = katalox::parseSignatur(katalox::foldedCase(
                katalox::packedField(works->at(i), katalox::WorkField::Signatur)));
            if (call && sameCode(call->code, code) && call->number >= first && call->number <= last)
                found.push_back({call->number, static_cast<std::int16_t>(i)});
        }
    }
    // stable_sort keeps works of one number in catalogue order. RO-9 at 2, RO-7 at 30 and RO-7 at
    // 4 are found as (9,2),(7,4),(7,30) and come out as positions 4, 30, 2.
    std::stable_sort(found.begin(), found.end(), [](const NumberedWork& a, const NumberedWork& b) {
        return a.number < b.number;
    });
    std::vector<std::int16_t> positions;
    for (const NumberedWork& w : found)
        positions.push_back(w.position);
    return positions;
}

// Looks in the shelves collection, not among the works, so an unknown code can be told apart from
// a known shelf with no works. Without a shelves collection no code exists.
bool shelfCodeExists(const katalox::Library& library, std::string_view code) {
    const katalox::PackedCollection* shelves = library.shelves.collection();
    if (!shelves)
        return false;
    for (std::string_view packed : *shelves) {
        katalox::ShelfRecord shelf;
        katalox::unpackShelf(packed, shelf);
        if (sameCode(katalox::fixedText(shelf.Kurzbezeichnung), code))
            return true;
    }
    return false;
}

} // namespace

// parseSignatur reads the text only after formSignatur has formed it, so "ro-12" parses like
// "RO-12".
std::optional<CallNumber> parseCallNumber(std::string_view text) {
    // As the call-number field of the window forms what is typed into it.
    const auto parts = katalox::parseSignatur(katalox::formSignatur(text));
    if (!parts)
        return std::nullopt;
    return CallNumber{parts->code, parts->number};
}

std::optional<std::string> parseShelfCode(std::string_view text) {
    std::string code = katalox::formSignatur(text);
    if (!katalox::isShelfCode(code))
        return std::nullopt;
    return code;
}

std::optional<CallNumberRange> parseCallNumberRange(std::string_view text, PrintError& error) {
    // Only the first ".." splits. Without one, from is the whole text and last repeats first.
    // "RO-1..RO-40" splits into "RO-1" and "RO-40", while "RO-1.." leaves an empty end that does
    // not parse.
    const auto dots = text.find("..");
    const std::string_view from = text.substr(0, dots);
    const auto first = parseCallNumber(from);
    const auto last =
        dots == std::string_view::npos ? first : parseCallNumber(text.substr(dots + 2));
    if (!first || !last) {
        // Status 2: a word that cannot be read is wrong usage, unlike a number that names no work.
        error = {2, quoted(text) + " is neither a call number (RO-12) nor a range of them "
                                   "(RO-1..RO-40)"};
        return std::nullopt;
    }
    if (!sameCode(first->code, last->code)) {
        error = {2, quoted(text) + ": a range stays on one shelf"};
        return std::nullopt;
    }
    if (last->number < first->number) {
        error = {2, quoted(text) + ": the range runs backwards"};
        return std::nullopt;
    }
    // The range keeps the first code; single is true only when no ".." was written.
    return CallNumberRange{first->code, first->number, last->number, dots == std::string_view::npos,
                           std::string(text)};
}

std::optional<std::vector<std::int16_t>>
selectWorks(const WorkSelection& selection, const katalox::Library& library, PrintError& error) {
    std::vector<std::int16_t> positions;
    for (const CallNumberRange& range : selection.ranges) {
        const auto found = worksNumbered(library, range.code, range.first, range.last);
        // One range without works refuses the whole selection instead of being skipped.
        if (found.empty()) {
            error = {1, range.single ? "no work has the call number " + quoted(range.text)
                                     : "no work has a call number in " + quoted(range.text)};
            return std::nullopt;
        }
        positions.insert(positions.end(), found.begin(), found.end());
    }
    if (selection.shelfCode) {
        const std::string& code = *selection.shelfCode;
        if (!shelfCodeExists(library, code)) {
            error = {1, "no shelf has the code " + quoted(code)};
            return std::nullopt;
        }
        // From 1 to the largest running number, so the range covers every work on the shelf.
        const auto found = worksNumbered(library, code, 1, katalox::kMaxRunningNumber);
        if (found.empty()) {
            error = {1, "no work stands on the shelf " + quoted(code)};
            return std::nullopt;
        }
        positions.insert(positions.end(), found.begin(), found.end());
    }
    if (selection.criteria) {
        katalox::Suchergebnis result;
        katalox::searchCatalogue(library, *selection.criteria, result);
        if (result.count() == 0) {
            error = {1, "the search finds no work"};
            return std::nullopt;
        }
        // Found works are appended in the order the search result holds them, after any ranges and
        // shelf works.
        positions.insert(positions.end(), result.werkpositionen().begin(),
                         result.werkpositionen().end());
    }
    return positions;
}

} // namespace kxtool
