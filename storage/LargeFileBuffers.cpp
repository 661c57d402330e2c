#include "storage/LargeFileBuffers.h"

#include <cstdint>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace katalox {

bool makePagesAhead(void* data, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (bytes < kPagesAheadFrom)
        return false;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t end = (from + bytes) / page * page;
    return end > first &&
           ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
    static_cast<void>(data);
    static_cast<void>(bytes);
    return false;
#endif
}

LargeFileBuffers::~LargeFileBuffers() {
    if (m_spare.base)
        ::munmap(m_spare.base, m_spare.mapped);
}

std::shared_ptr<char[]> LargeFileBuffers::take(std::size_t size) {
    Mapping m = spareFor(size);
    if (!m.base && !map(size, m))
        return std::shared_ptr<char[]>(new char[size]);
    // The buffer goes back to whoever is left to keep it.
    std::weak_ptr<LargeFileBuffers> owner = weak_from_this();
    return std::shared_ptr<char[]>(m.start, [owner, m](char*) {
        if (const auto buffers = owner.lock())
            buffers->keep(m);
        else
            ::munmap(m.base, m.mapped);
    });
}

std::size_t LargeFileBuffers::usedFor(std::size_t size) {
    // Whole huge pages for a file of a megabyte or more; below that the
    // rest of a huge page would be too much waste.
    return size >= kHugePage / 2 ? (size + kHugePage - 1) / kHugePage * kHugePage : size;
}

bool LargeFileBuffers::map(std::size_t size, Mapping& m) {
    const std::size_t used = usedFor(size);
    const bool huge = size >= kHugePage / 2;
    const std::size_t mapped = huge ? used + kHugePage : used;
    void* pages =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        return false;
    m = {static_cast<char*>(pages), mapped, static_cast<char*>(pages), used};
    if (huge) {
        const auto address = reinterpret_cast<std::uintptr_t>(m.base);
        m.start += (kHugePage - address % kHugePage) % kHugePage;
#if defined(MADV_HUGEPAGE)
        static_cast<void>(::madvise(m.start, used, MADV_HUGEPAGE)); // a hint only
#endif
    }
#if defined(MADV_POPULATE_WRITE)
    // Without it (older systems) the read touches the pages one by one.
    static_cast<void>(::madvise(m.start, used, MADV_POPULATE_WRITE));
#endif
    return true;
}

LargeFileBuffers::Mapping LargeFileBuffers::spareFor(std::size_t size) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t used = usedFor(size);
    Mapping m;
    // Not one far larger than asked for: its pages would be wasted.
    if (m_spare.base && m_spare.used >= used && m_spare.used <= 2 * used)
        std::swap(m, m_spare);
    return m;
}

void LargeFileBuffers::keep(const Mapping& m) {
    Mapping old;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        old = m_spare;
        m_spare = m;
    }
    if (old.base)
        ::munmap(old.base, old.mapped);
}

} // namespace katalox
