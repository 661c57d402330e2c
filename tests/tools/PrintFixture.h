#pragma once

// A library on disk for the tests of `kxtool print`: the shelves Romane (RO),
// Lyrik (LY) and Sachbücher (SB, empty); the works RO-1 to RO-12 without RO-5
// (deleted), whose authors run backwards (RO-12 comes first in catalogue
// order), and LY-1 to LY-3, keyword "Gedicht".

#include "core/Library.h"
#include "storage/FileSystem.h"
#include "storage/LibraryFiles.h"

#include "tests/support/CoreTestSupport.h"

#include <cstdlib>
#include <string>
#include <tuple>

namespace katalox::testing {

class PrintFixture {
public:
    PrintFixture() {
        Library lib;
        lib.catalogue.newCatalogue();
        lib.shelves.newShelfList();
        for (const auto& [name, code, last] :
             {std::tuple{"Romane", "RO", "12"}, std::tuple{"Lyrik", "LY", "3"},
              std::tuple{"Sachb\xFC"
                         "cher",
                         "SB", "0"}})
            store(lib.shelves.insertShelf(makeShelf(name, code, last)));
        for (int n = 1; n <= 12; ++n)
            if (n != 5)
                addWork(lib, "Roman " + std::string(1, static_cast<char>('Z' - n)),
                        "RO-" + std::to_string(n), "");
        for (int n = 1; n <= 3; ++n)
            addWork(lib, "Lyrik " + std::to_string(n), "LY-" + std::to_string(n), "Gedicht");
        PosixFileSystem fs;
        if (!saveLibraryFiles(lib, works(), shelvesFileNameFor(works()), fs).ok)
            std::abort();
    }
    std::string works() const { return m_tmp.file("PRINT.KXB"); }
    std::string file(const std::string& name) const { return m_tmp.file(name); }

private:
    static void store(Status status) {
        if (status != Status::Ok)
            std::abort();
    }
    static void addWork(Library& lib, const std::string& autoren, const std::string& signatur,
                        const std::string& schlagworte) {
        WorkRecord r;
        r.clear();
        setField(r, WorkField::Autoren, autoren);
        setField(r, WorkField::Titel, "Titel von " + signatur);
        setField(r, WorkField::Jahr, "1950");
        setField(r, WorkField::Schlagworte, schlagworte);
        setField(r, WorkField::Signatur, signatur);
        lib.catalogue.markNewWork();
        store(lib.catalogue.storeWork(r));
    }

    TempDir m_tmp{"kxtool-print"};
};

} // namespace katalox::testing
