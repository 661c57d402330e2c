#pragma once

#include "core/FieldWidths.h"
#include "core/PackedCollection.h"
#include "core/Status.h"

#include <memory>
#include <string>
#include <string_view>

namespace katalox {

// One shelf: three zero-terminated Windows-1252 texts in fixed widths.
struct ShelfRecord {
    char Name[fieldWidth(ShelfField::Name)];
    char Kurzbezeichnung[fieldWidth(ShelfField::Kurzbezeichnung)];
    char LetzteNummer[fieldWidth(ShelfField::LetzteNummer)];

    void clear();
};
static_assert(sizeof(ShelfRecord) == 42, "the shelf record is 42 bytes");

std::string packShelf(const ShelfRecord& r);
// Clears the record, then fills it from the pieces; over-long pieces are cut.
void unpackShelf(std::string_view packed, ShelfRecord& r);
ShelfRecord makeShelf(std::string_view name, std::string_view code, std::string_view number = "0");

// The shelves of the open library: at most one sorted collection of packed
// shelf strings, in name order.
class ShelfList {
public:
    static constexpr int kMaxShelves = SortedTextCollection::kMaxUsedEntries;

    bool newShelfList();
    bool releaseShelfList();
    void adopt(std::unique_ptr<PackedCollection> shelves);

    bool exists() const { return m_shelves != nullptr; }
    const PackedCollection* collection() const { return m_shelves.get(); }

    int shelfCount() const;
    Status insertShelf(const ShelfRecord& shelf);
    Status removeShelf(std::string_view name);
    void renameShelf(std::string_view newName, std::string_view oldName);
    int findShelfIndex(std::string_view name) const;
    bool shelfExists(std::string_view name, std::string_view code) const;
    bool shelfNameExists(std::string_view name) const;
    // Exact (case-sensitive) code match; "hallo" when no shelf has the code.
    std::string shelfNameForCode(std::string_view code) const;

    struct ShelfCode {
        std::string code; // " " for an empty entry
        int number = 0;   // value of LetzteNummer
        bool valid = false;
    };
    ShelfCode takeShelfCode(std::string_view name) const;
    Status setShelfNumber(int number, std::string_view name);
    void fillShelfNames(SortedTextCollection& target) const;

private:
    std::unique_ptr<PackedCollection> m_shelves;
};

} // namespace katalox
