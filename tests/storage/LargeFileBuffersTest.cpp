#include "storage/LargeFileBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace katalox;

namespace {

constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;

std::uintptr_t address(const std::shared_ptr<char[]>& buffer) {
    return reinterpret_cast<std::uintptr_t>(buffer.get());
}

// Fills every byte with a pattern of the size and checks it reads back.
bool holdsEveryByte(char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + size);
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] != static_cast<char>(i * 7 + size))
            return false;
    return true;
}

} // namespace

// Every size around the limits gets a buffer it can fill; from half a huge
// page on the buffer starts at a huge-page boundary.
TEST(LargeFileBuffers, GivesBuffersOfTheSizeAskedForFromAHugePageBoundaryOn) {
    const auto pool = std::make_shared<LargeFileBuffers>();
    for (const std::size_t size : {LargeFileBuffers::kFrom, kMiB - 1, kMiB, 2 * kMiB - 1, 2 * kMiB,
                                   2 * kMiB + 1, 9 * kMiB + 12345}) {
        const std::shared_ptr<char[]> buffer = pool->take(size);
        ASSERT_NE(buffer, nullptr) << size;
        EXPECT_TRUE(holdsEveryByte(buffer.get(), size)) << size;
        if (size >= LargeFileBuffers::kHugePage / 2) {
            EXPECT_EQ(address(buffer) % LargeFileBuffers::kHugePage, 0u) << size;
        }
    }
}

// One released buffer is kept and given for the next size it fits without
// being more than twice what that size takes (whole huge pages from 1 MiB on).
TEST(LargeFileBuffers, AReleasedBufferServesTheNextOfAboutItsSize) {
    struct Case {
        std::size_t first;
        std::size_t second;
        bool reused;
    };
    const Case cases[] = {
        {3 * kMiB, 3 * kMiB, true},      // 4 MiB for both
        {3 * kMiB, kMiB, true},          // 4 MiB kept, 2 MiB asked
        {3 * kMiB, 5 * kMiB, false},     // too small
        {5 * kMiB, kMiB, false},         // 6 MiB kept, 2 MiB asked: too large
        {512 * kKiB, 512 * kKiB, true},  // below 1 MiB: the size itself
        {512 * kKiB, 300 * kKiB, true},  // 512 KiB for 300 KiB
        {512 * kKiB, 200 * kKiB, false}, // 512 KiB for 200 KiB: too large
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.first) + " then " + std::to_string(c.second);
        const auto pool = std::make_shared<LargeFileBuffers>();
        std::shared_ptr<char[]> buffer = pool->take(c.first);
        const std::uintptr_t first = address(buffer);
        buffer.reset();
        // The kept buffer is still mapped: a new one cannot lie at its address.
        buffer = pool->take(c.second);
        EXPECT_EQ(address(buffer) == first, c.reused) << what;
        EXPECT_TRUE(holdsEveryByte(buffer.get(), c.second)) << what;
    }
}

// Of two released buffers the later one is kept; a buffer in use is never
// given twice.
TEST(LargeFileBuffers, KeepsTheLastReleasedBufferOnly) {
    const auto pool = std::make_shared<LargeFileBuffers>();
    std::shared_ptr<char[]> a = pool->take(3 * kMiB);
    std::shared_ptr<char[]> b = pool->take(3 * kMiB);
    const std::uintptr_t second = address(b);
    a.reset();
    b.reset();
    const std::shared_ptr<char[]> c = pool->take(3 * kMiB);
    EXPECT_EQ(address(c), second);
    const std::shared_ptr<char[]> d = pool->take(3 * kMiB);
    EXPECT_NE(address(d), address(c));
    EXPECT_TRUE(holdsEveryByte(c.get(), 3 * kMiB));
    EXPECT_TRUE(holdsEveryByte(d.get(), 3 * kMiB));
}

// A buffer handed out stays whole after its pool is gone, kept or not.
TEST(LargeFileBuffers, ABufferOutlivesItsPool) {
    auto pool = std::make_shared<LargeFileBuffers>();
    std::shared_ptr<char[]> spare = pool->take(3 * kMiB);
    std::shared_ptr<char[]> held = pool->take(3 * kMiB);
    spare.reset(); // kept by the pool, given back with it
    char* bytes = held.get();
    for (std::size_t i = 0; i < 3 * kMiB; ++i)
        bytes[i] = static_cast<char>(i);
    pool.reset();
    for (std::size_t i = 0; i < 3 * kMiB; i += 4097)
        ASSERT_EQ(bytes[i], static_cast<char>(i)) << i;
    held.reset(); // its pages go straight back to the system
}

// The whole pages inside a range of at least kPagesAheadFrom bytes are made
// (resident before anything touches them), the pages it only partly covers and
// those around it are left alone, and what the memory held stays.
TEST(MakePagesAhead, MakesTheWholePagesInsideTheRangeOnly) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#if defined(MADV_POPULATE_WRITE)
    {
        void* probe =
            ::mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(probe, MAP_FAILED);
        const bool taken = ::madvise(probe, page, MADV_POPULATE_WRITE) == 0;
        ::munmap(probe, page);
        if (!taken)
            GTEST_SKIP() << "this kernel makes no pages ahead";
    }
#else
    GTEST_SKIP() << "this system makes no pages ahead";
#endif
    const std::size_t pages = kPagesAheadFrom / page + 8;
    struct Case {
        std::size_t from; // bytes into the mapping
        std::size_t bytes;
        std::size_t firstMade, endMade; // pages; equal: none
    };
    const Case cases[] = {
        {0, pages * page, 0, pages},
        {page, kPagesAheadFrom, 1, 1 + kPagesAheadFrom / page},
        {100, kPagesAheadFrom + page, 1, 1 + kPagesAheadFrom / page},
        {page + 1, kPagesAheadFrom, 2, kPagesAheadFrom / page + 1},
        {page, kPagesAheadFrom - 1, 0, 0}, // too little to be worth it
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.from) + " + " + std::to_string(c.bytes);
        void* mapped = ::mmap(nullptr, pages * page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        auto* bytes = static_cast<unsigned char*>(mapped);
        const std::size_t held = c.from + c.bytes / 2; // a page of the range already made
        bytes[held] = 42;
        EXPECT_EQ(makePagesAhead(bytes + c.from, c.bytes), c.firstMade != c.endMade) << what;
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(::mincore(mapped, pages * page, resident.data()), 0);
        for (std::size_t p = 0; p < pages; ++p) {
            const bool expected = (p >= c.firstMade && p < c.endMade) || p == held / page;
            EXPECT_EQ((resident[p] & 1) != 0, expected) << what << ", page " << p;
        }
        EXPECT_EQ(bytes[held], 42) << what;
        ::munmap(mapped, pages * page);
    }
}
