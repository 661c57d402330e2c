#pragma once

// Libraries and processes for the tests of the library pair (no Qt).

#include "storage/CollectionFormat.h"
#include "storage/LibraryFiles.h"
#include "storage/PairSnapshot.h"
#include "tests/support/FilledLibrary.h"

#include <functional>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace katalox::testing {

// A library of `works` works on `shelves` shelves, call numbers issued by the
// program's own path; `tag` makes the texts of one library differ from another's.
inline Library makeLibrary(int works, int shelves, const std::string& tag) {
    Library lib;
    const char* const codes[] = {"RO", "SB", "LY", "KA", "GE", "NW"};
    std::vector<ShelfRecord> shelfRecords;
    for (int s = 0; s < shelves; ++s)
        shelfRecords.push_back(makeShelf("Regal " + tag + std::to_string(s), codes[s]));
    WorkTable table{{WorkField::Autoren, WorkField::Titel, WorkColumn::shelf()}};
    for (int i = 0; i < works; ++i)
        table.rows.push_back({tag + " Autor " + std::to_string(i), std::string(50, 'T'),
                              "Regal " + tag + std::to_string(i % shelves)});
    EXPECT_TRUE(fillLibrary(lib, shelfRecords, table));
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

// What an opener reads: both files through the snapshot, the problem the
// snapshot reports, and why a file was not read.
struct OpenedPair {
    std::optional<PairBytes> pair;
    std::string problem;
    std::string failure; // "works: read error" or the like
};

inline OpenedPair openPair(const std::string& works, FileSystem& files) {
    PairSnapshot snapshot(files, works);
    OpenedPair result;
    result.problem = snapshot.problem();
    const auto readOne = [&](const std::string& path, CollectionKind kind, std::string& bytes) {
        FileBytes read;
        const FileSystem::ReadResult r = snapshot.readFile(path, maxFileSize(kind), read);
        if (r != FileSystem::ReadResult::Ok && result.failure.empty())
            result.failure = std::string(kind == CollectionKind::Works ? "works: " : "shelves: ") +
                             readFailureReason(r, kind);
        bytes = read.view();
        return r == FileSystem::ReadResult::Ok;
    };
    PairBytes pair;
    const bool worksRead = readOne(works, CollectionKind::Works, pair.works);
    if (readOne(snapshot.shelvesPath(), CollectionKind::Shelves, pair.shelves) && worksRead)
        result.pair = std::move(pair);
    return result;
}

// The exit code of a child, 128 + the signal when one ended it.
inline int waitExit(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs `body` in a child process as another user (nobody, where we are root)
// and gives its exit status: what another user's program would see. Write
// protection does not hold for the superuser. 10: the user could not be changed.
inline int asOtherUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        _exit(body());
    }
    return child < 0 ? -1 : waitExit(child);
}

} // namespace katalox::testing
