#include "mainwindow/WorkForm.h"

#include "core/FieldWidths.h"
#include "core/Signatur.h"

namespace katalox {

void readFieldTexts(WorkRecord& work,
                    const std::function<std::string(const layout::Field&)>& textOf) {
    for (const layout::Field& f : layout::kFields) {
        std::string bytes = textOf(f);
        const auto limit = static_cast<std::size_t>(editLimit(f.field));
        if (bytes.size() > limit)
            bytes.resize(limit);
        setField(work, f.field, bytes);
    }
}

void chooseShelf(const ShelfList& shelves, const WorkRecord& work, SortedTextCollection& names,
                 std::string& selection) {
    shelves.fillShelfNames(names);
    if (names.empty())
        return;
    const std::string_view signatur = fieldText(work, WorkField::Signatur);
    int index = -1;
    if (hasLetterOrDigit(signatur))
        index = names.indexOf(shelves.shelfNameForCode(shelfCodeOf(signatur)));
    // A call number whose code names no shelf (only a foreign file holds one)
    // selects the first shelf.
    selection = names.at(index >= 0 ? index : 0);
}

} // namespace katalox
