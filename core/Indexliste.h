#pragma once

#include "core/Library.h"
#include "core/SortedTextCollection.h"

namespace katalox {

// The kinds of index list, numbered as the lists dialog offers them.
enum class Listenart : int {
    Autoren = 0,
    Titel = 1,
    Verlag = 2,
    Schlagworte = 3,
    Herausgeber = 4,
    Regale = 5,
};

// The distinct values of one kind in the library, in compareTextNoCase order;
// of entries that compare equal the first one added stays.
class Indexliste : public SortedTextCollection {
public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kGrowth = 3;

    Indexliste() : SortedTextCollection(kInitialCapacity, kGrowth) {}
};

// Adds the entries of that kind from the library to the list, which the
// caller hands over empty. Works are visited in catalogue order, shelves in
// the order of the shelf list.
void fillIndexList(Listenart kind, const Library& library, Indexliste& list);

} // namespace katalox
