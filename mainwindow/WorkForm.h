#pragma once

#include "mainwindow/MainWindowLayout.h"

#include "core/ShelfList.h"
#include "core/SortedTextCollection.h"
#include "core/WorkRecord.h"

#include <functional>
#include <string>

namespace katalox {

// What the main window's form does with the record and the shelf choice,
// apart from its widgets; the test host uses the same routines.

// readWork: takes the texts of the 13 field edits (Windows-1252) into the
// record, each cut to the characters its edit accepts; the Signatur stays.
void readFieldTexts(WorkRecord& work,
                    const std::function<std::string(const layout::Field&)>& textOf);

// fillShelfField: refills the shelf-name list from the shelf list and selects
// the shelf of the work's call number, or the first shelf when the call number
// is empty or its code names no shelf. Without shelves the selection stays.
void chooseShelf(const ShelfList& shelves, const WorkRecord& work, SortedTextCollection& names,
                 std::string& selection);

} // namespace katalox
