#pragma once

// A library on disk for the tests of `kxtool print`: the shelves Romane (RO),
// Lyrik (LY) and Sachbücher (SB, empty); the works RO-1 to RO-12 without RO-5
// (deleted), whose authors run backwards (RO-12 comes first in catalogue
// order), and LY-1 to LY-3, keyword "Gedicht".

#include "core/Library.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/FilledLibrary.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace katalox::testing {

class PrintFixture {
public:
    PrintFixture() {
        WorkTable table{
            {WorkField::Autoren, WorkField::Titel, WorkField::Schlagworte, WorkField::Signatur},
            {},
            {{WorkField::Jahr, "1950"}}};
        const auto add = [&table](std::string autoren, const std::string& signatur,
                                  std::string schlagworte) {
            table.rows.push_back(
                {std::move(autoren), "Titel von " + signatur, std::move(schlagworte), signatur});
        };
        for (int n = 1; n <= 12; ++n)
            if (n != 5)
                add("Roman " + std::string(1, static_cast<char>('Z' - n)),
                    "RO-" + std::to_string(n), "");
        for (int n = 1; n <= 3; ++n)
            add("Lyrik " + std::to_string(n), "LY-" + std::to_string(n), "Gedicht");
        Library lib;
        if (!fillLibrary(lib,
                         {makeShelf("Romane", "RO", "12"), makeShelf("Lyrik", "LY", "3"),
                          makeShelf("Sachb\xFC"
                                    "cher",
                                    "SB", "0")},
                         table))
            std::abort();
        PosixFileSystem fs;
        if (!saveLibraryFiles(lib, works(), shelvesFileNameFor(works()), fs).ok)
            std::abort();
    }
    std::string works() const { return m_tmp.file("PRINT.KXB"); }
    std::string file(const std::string& name) const { return m_tmp.file(name); }

private:
    TempDir m_tmp{"kxtool-print"};
};

} // namespace katalox::testing
