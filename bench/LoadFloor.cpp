/*
 * Reads a library file whole into one buffer and cuts it into views of its length-prefixed
 * entries, then counts the zero bytes and separators across those views. The views point into
 * file.bytes, so they hold only while that buffer lives.
 */
#include "bench/LoadFloor.h"

#include "core/SeparatorScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace katalox::bench {

bool readAndSplit(const std::string& path, SplitFile& file) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    ::fstat(fd, &st);
    file.size = static_cast<std::size_t>(st.st_size);
    file.bytes.reset(new char[file.size]);
    const bool whole = ::read(fd, file.bytes.get(), file.size) == static_cast<ssize_t>(file.size);
    ::close(fd);
    if (!whole || file.size < 8)
        return false;
    const auto byte = [&file](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(file.bytes[at]));
    };
    // The count is the little-endian 16-bit value in bytes 2 and 3, so bytes 0x10 and 0x01 give
    // 272 entries; the entries start at byte 8.
    const std::size_t count = byte(2) | byte(3) << 8;
    file.entries.clear();
    file.entries.reserve(count);
    std::size_t at = 8;
    for (std::size_t i = 0; i < count; ++i) {
        // Each entry is a 2-byte little-endian length followed by that many bytes.
        const std::size_t length = byte(at) | byte(at + 1) << 8;
        file.entries.emplace_back(file.bytes.get() + at + 2, length);
        at += 2 + length;
    }
    return true;
}

std::size_t scanEntries(const std::vector<std::string_view>& entries) {
    std::size_t found = 0;
    for (const std::string_view e : entries)
        forEachZeroOrSeparator(e.data(), e.size(), [&found](std::size_t) {
            ++found;
            return true;
        });
    return found;
}

} // namespace katalox::bench
