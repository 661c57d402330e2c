#pragma once

// Libraries for the tests, filled from small tables: the shelves, then the
// works as rows of a table whose columns are fields (no Qt).

#include "core/Library.h"
#include "core/Signatur.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace katalox::testing {

// A column of a table of works: a field, or WorkColumn::shelf(), the name of
// the shelf whose next call number the work gets, as a new work gets it.
class WorkColumn {
public:
    constexpr WorkColumn(WorkField field) : m_field(field) {} // a field is a column
    static constexpr WorkColumn shelf() { return WorkColumn(); }
    constexpr const std::optional<WorkField>& field() const { return m_field; }

private:
    constexpr WorkColumn() = default;
    std::optional<WorkField> m_field;
};

// Works as the rows of a table, in the order they come into the catalogue;
// `every` holds fields that all of them have.
struct WorkTable {
    std::vector<WorkColumn> columns;
    std::vector<std::vector<std::string>> rows = {};
    std::vector<std::pair<WorkField, std::string>> every = {};
};

// How the works come into the catalogue: stored one by one as new works, or
// as read from a file (the catalogue takes them all at once, none is current).
enum class Entry { AsNewWorks, AsRead };

// Empties the library and fills it with the shelves (makeShelf), then the
// works. The records as they went in, in table order, go to `records` when
// given. Fails at the first shelf or work the library refuses.
inline ::testing::AssertionResult fillLibrary(Library& lib, const std::vector<ShelfRecord>& shelves,
                                              const WorkTable& works,
                                              Entry entry = Entry::AsNewWorks,
                                              std::vector<WorkRecord>* records = nullptr) {
    lib.shelves.newShelfList();
    for (std::size_t s = 0; s < shelves.size(); ++s) {
        if (lib.shelves.insertShelf(shelves[s]) != Status::Ok)
            return ::testing::AssertionFailure() << "shelf " << s << " refused";
    }
    lib.catalogue.newCatalogue();
    auto read = std::make_unique<PackedCollection>();
    for (std::size_t row = 0; row < works.rows.size(); ++row) {
        const std::vector<std::string>& cells = works.rows[row];
        if (cells.size() != works.columns.size())
            return ::testing::AssertionFailure()
                   << "row " << row << " has " << cells.size() << " cells for "
                   << works.columns.size() << " columns";
        WorkRecord r;
        r.clear();
        for (const auto& [field, text] : works.every)
            setField(r, field, text);
        std::optional<std::string> shelf;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (const auto& field = works.columns[c].field())
                setField(r, *field, cells[c]);
            else
                shelf = cells[c];
        }
        if (shelf && !assignSignatur(r, *shelf, lib.shelves).has_value())
            return ::testing::AssertionFailure()
                   << "row " << row << ": no call number on the shelf " << *shelf;
        if (entry == Entry::AsRead) {
            read->insert(packWork(r));
        } else {
            lib.catalogue.markNewWork();
            if (lib.catalogue.storeWork(r) != Status::Ok)
                return ::testing::AssertionFailure() << "row " << row << " refused";
        }
        if (records != nullptr)
            records->push_back(r);
    }
    if (entry == Entry::AsRead)
        lib.catalogue.adopt(std::move(read));
    return ::testing::AssertionSuccess();
}

} // namespace katalox::testing
