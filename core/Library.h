#pragma once

#include "core/Catalogue.h"
#include "core/ShelfList.h"

namespace katalox {

// The open library's two collections. The main window owns one and hands it to
// whatever needs the works or the shelves.
struct Library {
    Catalogue catalogue;
    ShelfList shelves;
};

} // namespace katalox
