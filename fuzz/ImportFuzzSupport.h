/*
 * Helpers for the import fuzzers. require aborts on any failed condition. baseLibrary builds a
 * fresh catalogue and shelf list with two shelves and three works, each given a call number on its
 * shelf through assignSignatur. requireWindowRules unpacks one stored work and checks the field
 * rules the entry window enforces. requireSavedPairSound writes the library to an in-memory file
 * system and runs kxtool's pair check on it.
 */
#pragma once

// What the import fuzzers share: a small library to add to, and the rules
// every work an import stores must meet.
#include "core/InputRules.h"
#include "core/Library.h"
#include "core/Signatur.h"
#include "storage/LibraryFiles.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/kxtool/ToolSupport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace katalox::fuzz {

inline void require(bool condition) {
    // std::abort fires in every build, unlike assert under NDEBUG, and the fuzzing engine reports
    // it as a crash.
    if (!condition)
        std::abort();
}

// Romane (RO, near the end of its numbers) and Lyrik (LY) with three works.
inline Library baseLibrary() {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    require(lib.shelves.insertShelf(makeShelf("Romane", "RO", "32765")) == Status::Ok);
    require(lib.shelves.insertShelf(makeShelf("Lyrik", "LY", "0")) == Status::Ok);
    // Each work is titled after its shelf, so Lyrik holds two works and Romane one.
    const char* const shelves[] = {"Romane", "Lyrik", "Lyrik"};
    for (const char* shelf : shelves) {
        WorkRecord r;
        r.clear();
        setField(r, WorkField::Autoren, "Basis");
        setField(r, WorkField::Titel, shelf);
        setField(r, WorkField::Jahr, "1900");
        setField(r, WorkField::Ort, "Ort");
        setField(r, WorkField::Verlag, "Verlag");
        require(assignSignatur(r, shelf, lib.shelves).has_value());
        // Marked as new before each store, so each of the three records is added as its own work.
        lib.catalogue.markNewWork();
        require(lib.catalogue.storeWork(r) == Status::Ok);
    }
    return lib;
}

inline void requireWindowRules(std::string_view packed) {
    WorkRecord r;
    unpackWork(packed, r);
    // The unpacked record must pack back to exactly the same bytes.
    require(packWork(r) == packed);
    require(missingFields(r).empty());
    require(isYearInRange(fieldText(r, WorkField::Jahr)));
    require(parseSignatur(fieldText(r, WorkField::Signatur)).has_value());
    // Covers every field index except the last one.
    for (int k = 0; k + 1 < kWorkFieldCount; ++k) {
        const WorkField f = static_cast<WorkField>(k);
        const std::string_view text = fieldText(r, f);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            // In fields that may hold line breaks, a CR must be followed by LF. The pair is
            // skipped as a whole, so the LF is never tested against the field's character set.
            if (holdsLineBreaks(f) && c == '\r') {
                require(i + 1 < text.size() && text[i + 1] == '\n');
                ++i;
                continue;
            }
            require(inCharacterSet(characterSetOf(f), c));
        }
        // Trimmed fields may be empty, but a non-empty one has no blank at either end.
        if (isTrimmedField(f) && !text.empty())
            require(text.front() != ' ' && text.back() != ' ');
    }
}

// Saved and checked as kxtool check does: a sound pair in every respect.
inline void requireSavedPairSound(const Library& library) {
    MemoryFileSystem fs;
    require(saveLibraryFiles(library, "/L.KXB", "/L.KXR", fs).ok);
    std::ostringstream out, err;
    kxtool::Io io{out, err};
    // On failure the check's standard output is printed before aborting. The error stream is not
    // printed.
    if (kxtool::checkPair("/L.KXB", fs, io) != 0) {
        std::fputs(out.str().c_str(), stderr);
        std::abort();
    }
}

} // namespace katalox::fuzz
