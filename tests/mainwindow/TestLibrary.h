#pragma once

// Libraries for the main window tests, built by the core.

#include "core/ShelfList.h"
#include "core/Signatur.h"
#include "mainwindow/MainWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace katalox::testing {

struct TestWork {
    std::string autoren;
    std::string titel;
    std::string shelf; // shelf name; gets the next call number there
    std::string jahr = "1990";
};

// Gives the window a library with these shelves (name, code) and works,
// as reading a library would: nothing current, then updateCommands.
inline void giveLibrary(MainWindow& w,
                        const std::vector<std::pair<std::string, std::string>>& shelves,
                        const std::vector<TestWork>& works) {
    Library& lib = w.library();
    lib.shelves.newShelfList();
    for (const auto& [name, code] : shelves)
        lib.shelves.insertShelf(makeShelf(name, code));
    // As read from a file: no work is current.
    auto collection = std::make_unique<PackedCollection>();
    for (const TestWork& t : works) {
        WorkRecord r;
        r.clear();
        setField(r, WorkField::Autoren, t.autoren);
        setField(r, WorkField::Titel, t.titel);
        setField(r, WorkField::Jahr, t.jahr);
        assignSignatur(r, t.shelf, lib.shelves);
        collection->insert(packWork(r));
    }
    lib.catalogue.adopt(std::move(collection));
    w.shelfChoice().names = std::make_shared<SortedTextCollection>();
    w.setFileNames(QStringLiteral("/daten/kunst.kxb"), QStringLiteral("/daten/KUNST.KXR"));
    w.currentWork().clear();
    w.updateCommands();
}

// n works "Autor AAA", "Autor AAB", ... (letters only, as field 900 takes
// them) on the shelf "Romane" (RO), in this order in the catalogue.
inline std::vector<TestWork> numberedWorks(int n) {
    std::vector<TestWork> works;
    for (int i = 0; i < n; ++i) {
        const std::string name = {'A',
                                  'u',
                                  't',
                                  'o',
                                  'r',
                                  ' ',
                                  char('A' + i / 676 % 26),
                                  char('A' + i / 26 % 26),
                                  char('A' + i % 26)};
        works.push_back({name, "Titel", "Romane"});
    }
    return works;
}

} // namespace katalox::testing
