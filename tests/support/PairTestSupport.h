#pragma once

// Libraries and processes for the tests of the library pair (no Qt).

#include "core/Library.h"
#include "core/Signatur.h"
#include "storage/CollectionFormat.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace katalox::testing {

// A library of `works` works on `shelves` shelves, call numbers issued by the
// program's own path; `tag` makes the texts of one library differ from another's.
inline Library makeLibrary(int works, int shelves, const std::string& tag) {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    const char* const codes[] = {"RO", "SB", "LY", "KA", "GE", "NW"};
    for (int s = 0; s < shelves; ++s)
        EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Regal " + tag + std::to_string(s), codes[s])),
                  Status::Ok);
    for (int i = 0; i < works; ++i) {
        WorkRecord r;
        r.clear();
        setField(r, WorkField::Autoren, tag + " Autor " + std::to_string(i));
        setField(r, WorkField::Titel, std::string(50, 'T'));
        EXPECT_TRUE(assignSignatur(r, "Regal " + tag + std::to_string(i % shelves), lib.shelves));
        lib.catalogue.markNewWork();
        EXPECT_EQ(lib.catalogue.storeWork(r), Status::Ok);
    }
    return lib;
}

// The bytes of both files of a library.
struct PairBytes {
    std::string works, shelves;
    bool operator==(const PairBytes&) const = default;
};

inline PairBytes bytesOf(const Library& lib) {
    return {writeCollection(lib.catalogue.collection()), writeCollection(lib.shelves.collection())};
}

// The exit code of a child, 128 + the signal when one ended it.
inline int waitExit(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace katalox::testing
