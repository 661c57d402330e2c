#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

namespace katalox {

// Makes the pages of memory about to be filled in full, from `data` on, in one
// call instead of one page fault each while it is filled: for the arrays made
// for a large file's entries, whose page faults were a large part of a short
// command's time. Only whole pages inside the range, and nothing below
// kPagesAheadFrom bytes; a hint: false where the system does not take it.
inline constexpr std::size_t kPagesAheadFrom = 16 * 1024;
bool makePagesAhead(void* data, std::size_t bytes);

// Buffers for whole large files. Each is mapped, in huge pages from a
// huge-page boundary on where the system allows it, and its pages are made at
// once: touching each 4 KiB page first while the file is read into it costs a
// page fault each, and reading and checking a library through small pages a
// TLB miss each; together they were most of the time of opening a large
// library. One released buffer is kept for the next file of about its size,
// as the C library keeps freed memory, so that opening a library again does
// not make its pages anew.
//
// A buffer may outlive its pool: released then, its pages are given back.
class LargeFileBuffers : public std::enable_shared_from_this<LargeFileBuffers> {
public:
    // Files from this size on are worth a buffer of their own.
    static constexpr std::size_t kFrom = 256 * 1024;
    // From half of this size on a buffer is whole huge pages from a boundary.
    static constexpr std::size_t kHugePage = 2 * 1024 * 1024;

    LargeFileBuffers() = default;
    LargeFileBuffers(const LargeFileBuffers&) = delete;
    LargeFileBuffers& operator=(const LargeFileBuffers&) = delete;
    ~LargeFileBuffers();

    // A buffer of at least `size` bytes, not zero-filled: the kept one when it
    // fits, else newly mapped, else (no mapping to be had) from the heap. The
    // pool must be held by a shared_ptr.
    std::shared_ptr<char[]> take(std::size_t size);

private:
    struct Mapping {
        char* base = nullptr;
        std::size_t mapped = 0;
        char* start = nullptr;
        std::size_t used = 0;
    };

    static std::size_t usedFor(std::size_t size);
    static bool map(std::size_t size, Mapping& m);
    Mapping spareFor(std::size_t size);
    void keep(const Mapping& m);

    std::mutex m_mutex;
    Mapping m_spare;
};

} // namespace katalox
