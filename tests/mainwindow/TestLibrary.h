#pragma once

// Libraries for the main window tests, built by the core.

#include "mainwindow/MainWindow.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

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
    std::vector<ShelfRecord> shelfRecords;
    for (const auto& [name, code] : shelves)
        shelfRecords.push_back(makeShelf(name, code));
    WorkTable table{{WorkField::Autoren, WorkField::Titel, WorkColumn::shelf(), WorkField::Jahr}};
    for (const TestWork& t : works)
        table.rows.push_back({t.autoren, t.titel, t.shelf, t.jahr});
    // As read from a file: no work is current.
    EXPECT_TRUE(fillLibrary(w.library(), shelfRecords, table, Entry::AsRead));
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
