#include "core/Indexliste.h"
#include "tests/support/FilledLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace katalox;
using katalox::testing::WorkTable;

namespace {

// Texts are Windows-1252: \xC4 is Ä, \xE4 ä, \xFC (\374) ü.
// Catalogue order: " , Huber"; "faust"; "GOETHE"; "Goethe, Schiller"; "Rilke"; "Schiller".
const WorkTable kWorks = {
    {WorkField::Autoren, WorkField::Titel, WorkField::Verlag, WorkField::Herausgeber,
     WorkField::Schlagworte, WorkField::Signatur},
    {
        {"Goethe, Schiller", "Briefwechsel", "Cotta", "", "Klassik", "RO-1"},
        {"GOETHE", "Faust", "cotta", "", "\xE4rzte, Zola, apfel, Birne", "RO-2"},
        {"Schiller", "Faust", "", "", "", "RO-3"},
        {" , Huber", "faust", "", "M\xFCller , Schiller-Gesellschaft", "", "LY-1"},
        {"Rilke", "Neue Gedichte", "Insel", " M\xFCller ", ", Lyrik ,,Balladen", "LY-2"},
        {"Meier", "Alpen", "", "", "\xC4rzte", "SA-1"},
    }};

::testing::AssertionResult fillLibrary(Library& lib) {
    return katalox::testing::fillLibrary(lib,
                                         {makeShelf("Romane", "RO", "3"),
                                          makeShelf("Lyrik", "LY", "2"),
                                          makeShelf("Alte Sachb\374cher", "SA", "1")},
                                         kWorks);
}

std::vector<std::string> entries(const Indexliste& list) {
    return {list.begin(), list.end()};
}

struct ListCase {
    Listenart kind;
    std::vector<std::string> expected;
};

TEST(Indexliste, FillsEachKindWithDistinctEntriesInOrder) {
    Library lib;
    ASSERT_TRUE(fillLibrary(lib));
    const ListCase cases[] = {
        // GOETHE comes first in the catalogue and hides Goethe; the empty first
        // element of " , Huber" adds nothing.
        {Listenart::Autoren, {"GOETHE", "Huber", "Meier", "Rilke", "Schiller"}},
        // "faust" is met first; empty fields add nothing.
        {Listenart::Titel, {"Alpen", "Briefwechsel", "faust", "Neue Gedichte"}},
        {Listenart::Verlag, {"cotta", "Insel"}},
        // Umlauts sort after every ASCII letter, ASCII initials mix.
        {Listenart::Schlagworte,
         {"apfel", "Balladen", "Birne", "Klassik", "Lyrik", "Zola", "\xC4rzte", "\xE4rzte"}},
        // Blanks around an element go, at a comma and at the end of the field.
        {Listenart::Herausgeber, {"M\xFCller", "Schiller-Gesellschaft"}},
        {Listenart::Regale, {"LY     Lyrik", "RO     Romane", "SA     Alte Sachb\374cher"}},
    };
    for (const ListCase& c : cases) {
        Indexliste list;
        fillIndexList(c.kind, lib, list);
        EXPECT_EQ(entries(list), c.expected) << "kind " << static_cast<int>(c.kind);
    }
}

TEST(Indexliste, EmptyLibraryGivesEmptyLists) {
    Library lib;
    for (int k = 0; k <= 5; ++k) {
        Indexliste list;
        fillIndexList(static_cast<Listenart>(k), lib, list);
        EXPECT_TRUE(list.empty()) << "kind " << k << " without a library";
    }
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    for (int k = 0; k <= 5; ++k) {
        Indexliste list;
        fillIndexList(static_cast<Listenart>(k), lib, list);
        EXPECT_TRUE(list.empty()) << "kind " << k;
    }
}

TEST(Indexliste, StartsWithCapacityTenAndGrowsByThree) {
    WorkTable works{{WorkField::Autoren}, {}, {{WorkField::Titel, "T"}}};
    for (int i = 0; i < 11; ++i)
        works.rows.push_back({"Autor " + std::to_string(i)});
    Library lib;
    ASSERT_TRUE(katalox::testing::fillLibrary(lib, {}, works));
    Indexliste list;
    EXPECT_EQ(list.capacity(), 10);
    fillIndexList(Listenart::Autoren, lib, list);
    EXPECT_EQ(list.count(), 11);
    EXPECT_EQ(list.capacity(), 13);
    EXPECT_EQ(list.growth(), 3);
}

} // namespace
