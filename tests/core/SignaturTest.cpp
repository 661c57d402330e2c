#include "core/Signatur.h"
#include "core/Catalogue.h"
#include "core/ShelfList.h"

#include <gtest/gtest.h>

using namespace katalox;

namespace {

WorkRecord newWork(std::string_view autoren) {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, "T");
    return r;
}

} // namespace

TEST(Signatur, NumbersRunPerShelfAndAreNeverReused) {
    ShelfList s;
    s.newShelfList();
    s.insertShelf(makeShelf("Romane", "RO"));
    s.insertShelf(makeShelf("Science Fiction", "SF", "7"));
    Catalogue c;
    c.newCatalogue();
    for (const char* expected : {"RO-1", "RO-2", "RO-3"}) {
        WorkRecord r = newWork(expected);
        EXPECT_EQ(assignSignatur(r, "Romane", s).value_or(""), expected);
        EXPECT_EQ(fieldText(r, WorkField::Signatur), expected);
        c.markNewWork();
        c.storeWork(r);
    }
    WorkRecord r;
    ASSERT_EQ(c.findWorkBySignatur("RO-3", r), Status::Ok);
    c.deleteCurrentWork(r);
    WorkRecord fourth = newWork("D");
    EXPECT_EQ(assignSignatur(fourth, "romane", s).value_or(""), "RO-4");

    // Moving RO-2 to SF: it gets SF-8; RO keeps its number.
    ASSERT_EQ(c.findWorkBySignatur("RO-2", r), Status::Ok);
    EXPECT_EQ(assignSignatur(r, "Science Fiction", s).value_or(""), "SF-8");
    EXPECT_EQ(c.storeWork(r), Status::Ok);
    EXPECT_EQ(s.takeShelfCode("Science Fiction").number, 8);
    EXPECT_EQ(s.takeShelfCode("Romane").number, 4);
    EXPECT_EQ(c.cataloguePosition().count, 2);
    EXPECT_EQ(c.findWorkBySignatur("RO-2", r), Status::SignaturNotFound);
    EXPECT_EQ(c.findWorkBySignatur("SF-8", r), Status::Ok);
}

TEST(Signatur, RenamingAShelfKeepsItsNumbering) {
    ShelfList s;
    s.newShelfList();
    s.insertShelf(makeShelf("Romane", "RO", "5"));
    s.renameShelf("Erz\xE4hlungen", "Romane");
    WorkRecord r = newWork("A");
    EXPECT_EQ(assignSignatur(r, "Erz\xE4hlungen", s).value_or(""), "RO-6");
}

TEST(Signatur, RefusesToPass32767WithoutChangingAnything) {
    struct Case {
        const char* last;
        const char* expected; // "" when refused
    };
    const Case cases[] = {
        {"32766", "RO-32767"}, {"32767", ""}, {"40000", ""}, {"9999999", ""}, {"0", "RO-1"},
    };
    for (const Case& c : cases) {
        ShelfList s;
        s.newShelfList();
        s.insertShelf(makeShelf("Romane", "RO", c.last));
        WorkRecord r = newWork("A");
        setField(r, WorkField::Signatur, "XX-9");
        const WorkRecord before = r;
        const auto sig = assignSignatur(r, "Romane", s);
        if (*c.expected) {
            EXPECT_EQ(sig.value_or(""), c.expected);
            EXPECT_EQ(fieldText(r, WorkField::Signatur), c.expected);
        } else {
            EXPECT_FALSE(sig.has_value()) << c.last;
            EXPECT_EQ(r, before) << c.last;
            EXPECT_EQ(s.collection()->at(0), packShelf(makeShelf("Romane", "RO", c.last)));
        }
    }
}

TEST(Signatur, UnknownShelfIsRefused) {
    ShelfList s;
    s.newShelfList();
    WorkRecord r = newWork("A");
    EXPECT_FALSE(assignSignatur(r, "Romane", s).has_value());
    EXPECT_EQ(fieldText(r, WorkField::Signatur), "");
}

TEST(Signatur, ShelfCodeOfACallNumber) {
    EXPECT_EQ(shelfCodeOf("RO-12"), "RO");
    EXPECT_EQ(shelfCodeOf("R"), "R");
    EXPECT_EQ(shelfCodeOf(""), "");
}
