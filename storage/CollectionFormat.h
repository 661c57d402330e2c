#pragma once

#include "core/PackedCollection.h"
#include "core/SignaturKey.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace katalox {

// The byte form shared by works and shelves files: one sorted text collection
// written as a typed object (little-endian):
//   u16 type number (1000, or 0 for no collection), i16 count, i16 capacity,
//   i16 growth, count × (u16 length, text), u8 duplicates allowed (0).
enum class CollectionKind { Works, Shelves };

constexpr int kStreamTypeNumber = 1000;
constexpr int kMaxFileEntries = SortedTextCollection::kMaxUsedEntries;

// Longest entry a file of that kind may hold: a packed work (593) or shelf (41).
std::size_t maxEntryLength(CollectionKind kind);
// Largest sound file of that kind: 16379 entries of the longest length.
std::size_t maxFileSize(CollectionKind kind);

// The file bytes of a collection; no collection gives the two bytes 00 00.
std::string writeCollection(const PackedCollection* collection);
// The same bytes handed to `put` in pieces of `pieceSize` bytes (the last one
// shorter), so a file is written without its whole bytes in memory. Stops at
// the first piece `put` refuses and returns false.
bool writeCollectionInPieces(const PackedCollection* collection, std::size_t pieceSize,
                             const std::function<bool(std::string_view)>& put);

// What a file holds, as views into its bytes.
struct CollectionImage {
    bool present = false; // false for type number 0
    int count = 0;
    int capacity = 0; // as read
    int growth = 0;
    std::vector<std::string_view> entries;
    // Works of a sound file only: the key of each entry's call number.
    SignaturKeys signaturKeys;
};

using ProblemSink = std::function<void(const std::string&)>;

// Reads and checks the bytes of a works or shelves file. A sound file has the
// type number 0 (and nothing after it) or 1000, a count of 0 to 16379, exactly
// that many entries, each non-empty, no longer than its kind allows, without
// zero bytes, with the right number of fields (14 for works, 3 for shelves)
// each within its width, a LetzteNummer of 1 to 7 digits, strictly ascending
// in compareTextNoCase order, then the duplicates byte 0 and nothing more.
// Returns true when the file is sound. Each problem goes to `problem`; the
// reading stops at the first one unless `allProblems` is set (then it goes on
// as far as the structure allows).
bool readCollection(std::string_view bytes, CollectionKind kind, CollectionImage& image,
                    const ProblemSink& problem = nullptr, bool allProblems = false);

// A collection of the image's entries in file order, with the file's growth
// and its capacity raised to the count and cut to 16380. The entries stay
// where they are: `bytes` must be the buffer the image was read from.
std::unique_ptr<PackedCollection> buildCollection(CollectionImage image,
                                                  std::shared_ptr<const char[]> bytes);

} // namespace katalox
