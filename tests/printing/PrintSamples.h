/*
 * Builds fixed test data for the printing tests. sampleLibrary fills a fresh catalogue with n
 * works on three shelves, varying the fields by i modulo small numbers, so the same n always gives
 * the same library. sampleSignaturen gives n signatures alternating between two shelf codes.
 */
#pragma once

#include "core/Library.h"
#include "core/SortedTextCollection.h"
#include "core/WorkRecord.h"

#include <array>
#include <string>

namespace katalox::testing {

// A library of n made-up works on three shelves, the same every time; every
// fourth work has a long remark, every third lacks the optional fields.
inline Library sampleLibrary(int n) {
    Library library;
    library.catalogue.newCatalogue();
    library.shelves.newShelfList();
    library.shelves.insertShelf(makeShelf("Romane", "RO"));
    // The literal is split after the hex escape because a \x escape keeps consuming hex digits;
    // "c" would otherwise join it.
    library.shelves.insertShelf(makeShelf("Sachb\xFC"
                                          "cher",
                                          "SB"));
    library.shelves.insertShelf(makeShelf("Zeitschriften", "ZS"));
    const std::array<const char*, 6> authors{"M\xFCller, Hans",
                                             "Fontane, Theodor",
                                             "\xD6"
                                             "streich, Ute",
                                             "Kr\xE4mer, Lotte",
                                             "Stra\xDF"
                                             "er, Jan",
                                             "Weber, Anna"};
    // Code i % 3: 0 is RO, 1 is SB, 2 is ZS. Every RO work is also one of those without the
    // optional fields.
    const std::array<const char*, 3> codes{"RO", "SB", "ZS"};
    // The long remark holds a CR LF line break inside it.
    const std::string remark = "Mit Widmung des Verfassers auf dem Vorsatz; Schutzumschlag leicht "
                               "berieben, sonst gut erhalten.\r\nAus der Sammlung Keitel, "
                               "Nachlass 1987.";
    for (int i = 0; i < n; ++i) {
        WorkRecord r;
        r.clear();
        // Author i % 6, with i appended so that every work's author is distinct.
        setField(r, WorkField::Autoren,
                 std::string(authors[static_cast<std::size_t>(i % 6)]) + " " + std::to_string(i));
        setField(r, WorkField::Titel,
                 "Ein Buch \xFC"
                 "ber Nummer " +
                     std::to_string(i));
        // Years run 1900 to 2019, repeating every 120 works.
        setField(r, WorkField::Jahr, std::to_string(1900 + i % 120));
        setField(r, WorkField::Ort, i % 2 ? "M\xFCnchen" : "Berlin");
        setField(r, WorkField::Verlag, "Verlag " + std::to_string(i % 40));
        if (i % 3 != 0) {
            setField(r, WorkField::Herausgeber, "Keitel, Walter");
            setField(r, WorkField::Schlagworte, "Geschichte; Landeskunde");
            setField(r, WorkField::Band, std::to_string(1 + i % 9));
            setField(r, WorkField::Auflage, std::to_string(1 + i % 5));
            setField(r, WorkField::Seiten, std::to_string(100 + i % 800));
        }
        // i % 4 == 1 gets the long remark and == 2 a short one; the rest get none.
        if (i % 4 == 1)
            setField(r, WorkField::Bemerkung, remark);
        else if (i % 4 == 2)
            setField(r, WorkField::Bemerkung, "Erstausgabe");
        const char* code = codes[static_cast<std::size_t>(i % 3)];
        // Only ZS works, where i % 3 == 2, get Jahrgang and Heftnummer.
        if (code == std::string("ZS")) {
            setField(r, WorkField::Jahrgang, std::to_string(10 + i % 50));
            setField(r, WorkField::Heftnummer, std::to_string(1 + i % 12));
        }
        // Numbers count per shelf: i = 0, 1, 2, 3 give RO-1, SB-1, ZS-1, RO-2.
        setField(r, WorkField::Signatur, std::string(code) + "-" + std::to_string(i / 3 + 1));
        library.catalogue.markNewWork();
        library.catalogue.storeWork(r);
    }
    return library;
}

inline SortedTextCollection sampleSignaturen(int n) {
    SortedTextCollection list;
    // Odd i gets RO and even i gets SB, so n = 3 gives RO-1, SB-2, RO-3.
    for (int i = 1; i <= n; ++i)
        list.insert((i % 2 ? "RO-" : "SB-") + std::to_string(i));
    return list;
}

} // namespace katalox::testing
