#pragma once

#include "core/Library.h"

namespace katalox::bench {

// Fills the library with a full catalogue (16379 works) on 20 shelves, made
// through the ordinary shelf and catalogue operations from a fixed seed.
void fillSampleLibrary(Library& library);
// The same library as it is after opening its files: the works lie side by
// side in the bytes read, as they do for every library a user opens, instead
// of one allocation each, scattered in the order they were entered.
void openSampleLibrary(Library& library);

// Names that the sample library is sure to hold, for criteria.
inline constexpr const char* kSampleAuthor = "Mann";
inline constexpr const char* kSampleShelf = "Romane";
inline constexpr const char* kSampleSignatur = "RO-17";

} // namespace katalox::bench
