#include "Catalogue.h"
#include "ShelfList.h"
#include "Signatur.h"

#include <gtest/gtest.h>

using namespace katalox;

namespace {

WorkRecord work(std::string_view autoren, std::string_view titel, std::string_view signatur = "") {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, titel);
    setField(r, WorkField::Signatur, signatur);
    return r;
}

} // namespace

TEST(Catalogue, StoresInOrderAndBrowsesToBothEnds) {
    Catalogue c;
    ASSERT_TRUE(c.newCatalogue());
    for (auto a : {"Mann", "Goethe", "Zola"}) {
        c.markNewWork();
        ASSERT_EQ(c.storeWork(work(a, "T")), Status::Ok);
    }
    WorkRecord r;
    EXPECT_EQ(c.firstWork(r), Status::Ok);
    EXPECT_EQ(fieldText(r, WorkField::Autoren), "Goethe");
    EXPECT_EQ(c.previousWork(r), Status::StartOfLibrary);
    EXPECT_EQ(c.nextWork(r), Status::Ok);
    EXPECT_EQ(c.nextWork(r), Status::Ok);
    EXPECT_EQ(fieldText(r, WorkField::Autoren), "Zola");
    EXPECT_EQ(c.nextWork(r), Status::EndOfLibrary);
    EXPECT_EQ(fieldText(r, WorkField::Autoren), "Zola");
}

TEST(Signatur, NumbersRunPerShelf) {
    ShelfList s;
    s.newShelfList();
    ASSERT_EQ(s.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    WorkRecord r = work("A", "B");
    EXPECT_EQ(assignSignatur(r, "Romane", s).value_or(""), "RO-1");
    EXPECT_EQ(assignSignatur(r, "romane", s).value_or(""), "RO-2");
    EXPECT_EQ(fieldText(r, WorkField::Signatur), "RO-2");
    EXPECT_EQ(s.takeShelfCode("Romane").number, 2);
}
