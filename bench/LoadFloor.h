#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace katalox::bench {

// The floor loading a library file is measured against: one read into a
// buffer of the file's exact size, not zero-filled, then a split into views
// of its entries, nothing else.
struct SplitFile {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::vector<std::string_view> entries;
};
// False when the file could not be read whole.
bool readAndSplit(const std::string& path, SplitFile& file);

// One more pass over every byte of the entries that only finds the zero
// bytes and separators and checks nothing: what any loader that reads a file
// and then looks at each byte pays at least. Returns how many it found.
std::size_t scanEntries(const std::vector<std::string_view>& entries);

} // namespace katalox::bench
