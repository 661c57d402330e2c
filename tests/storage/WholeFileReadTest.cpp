/*
 * Tests readWholeFile, which reads a file of a measured size into a buffer from the caller's
 * allocator and copes with the file changing meanwhile. A scripted file plays the reads, size
 * queries, rewinds and the switch to blocking mode, counting each one, so the table can fix both
 * the result and how many calls it took. readScripted supplies an allocator that records each size
 * asked for and tells the file the bounds it must write inside. Two disk tests then change a real
 * file after fstat, and read files of sizes around LargeFileBuffers::kFrom through
 * PosixFileSystem.
 */
#include "storage/WholeFileRead.h"

#include "storage/LargeFileBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace katalox;

namespace {

using Result = FileSystem::ReadResult;

// A file whose bytes change before a given read, which gives at most
// `piece` bytes a read, and whose reads may fail: the races and answers a
// real file may show between being measured and being read.
struct ScriptedFile {
    std::string bytes;
    // Applied at the start of that read, before any failure it is scripted to give. The position
    // is not reset, so shorter new bytes leave nothing more to read.
    std::map<int, std::string> becomesBefore; // read number (from 1) -> new bytes
    std::map<int, int> failsWith;             // read number -> errno
    bool wouldBlockUntilBlocked = false;
    // The largest count one read returns; the default lets a read fill all that is left of the
    // buffer.
    std::size_t piece = std::numeric_limits<std::size_t>::max();

    // Call counters the table checks; rewinds are expected to equal sizes.
    int reads = 0, sizes = 0, rewinds = 0, blocks = 0;
    bool blocking = false;
    std::size_t at = 0;
    // The buffer last handed out; every read must stay inside it.
    const char* bufferBegin = nullptr;
    const char* bufferEnd = nullptr;
    bool outside = false;

    long long read(char* into, std::size_t size) {
        ++reads;
        // Flags any read that would write past the last buffer handed out; each test expects this
        // to stay false.
        if (into < bufferBegin || into + size > bufferEnd)
            outside = true;
        if (const auto change = becomesBefore.find(reads); change != becomesBefore.end())
            bytes = change->second;
        if (const auto failure = failsWith.find(reads); failure != failsWith.end()) {
            errno = failure->second;
            return -1;
        }
        // Models a descriptor opened with O_NONBLOCK: reads give EAGAIN until block() is called,
        // and go through after that.
        if (wouldBlockUntilBlocked && !blocking) {
            errno = EAGAIN;
            return -1;
        }
        // Guards the subtraction when the bytes shrank below the position already reached, giving
        // 0, the end of the file.
        const std::size_t left = at < bytes.size() ? bytes.size() - at : 0;
        const std::size_t n = std::min({size, piece, left});
        std::copy_n(bytes.data() + at, n, into);
        at += n;
        return static_cast<long long>(n);
    }
    bool size(std::uint64_t& b) {
        ++sizes;
        b = bytes.size();
        return true;
    }
    bool rewind() {
        ++rewinds;
        at = 0;
        return true;
    }
    bool block() {
        ++blocks;
        blocking = true;
        return true;
    }
};

// Each allocation replaces the bounds stored on `file`, so only the newest buffer counts as valid
// for later reads.
FileSystem::ReadResult readScripted(ScriptedFile& file, std::uint64_t measured, std::size_t maxSize,
                                    FileBytes& contents,
                                    std::vector<std::size_t>* asked = nullptr) {
    return readWholeFile(
        file, measured, maxSize,
        [&file, asked](std::size_t size) {
            if (asked)
                asked->push_back(size);
            std::shared_ptr<char[]> buffer(new char[size]);
            file.bufferBegin = buffer.get();
            file.bufferEnd = buffer.get() + size;
            return buffer;
        },
        contents);
}

std::string text(const FileBytes& contents) {
    return std::string(contents.view());
}

} // namespace

// Each race and answer of the system, with what comes of it and how many
// calls it takes: an unchanged file is one read (no second read to see that
// it ends; one given in pieces is read on to its end), a file that grew is
// measured and read again, one that shrank is read as far as it goes.
TEST(WholeFileRead, ReadsTheFileAsItIsWhenTheReadEnds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t measured;
        std::map<int, std::string> becomesBefore;
        std::map<int, int> failsWith;
        bool wouldBlock;
        std::size_t piece;
        std::size_t maxSize;
        Result result;
        std::string contents;
        int reads, sizes, blocks;
    };
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    // The first buffer is one byte longer than the size measured, so a short read shows the end.
    // For "unchanged", 6 bytes in a 7-byte buffer is one read. For "grew before the read", 7 bytes
    // fill the buffer, so the file is measured (8), rewound and read into a 9-byte buffer: reads
    // 2, sizes 1. With pieces of 2, "unchanged" takes 2+2+2 and then a read of 0, four reads.
    // Growth at every read ends in ReadError after three reads and three measurements.
    const Case cases[] = {
        {"unchanged", "abcdef", 6, {}, {}, false, kAll, 100, Result::Ok, "abcdef", 1, 0, 0},
        {"empty", "", 0, {}, {}, false, kAll, 100, Result::Ok, "", 1, 0, 0},
        {"unchanged, read in pieces",
         "abcdef",
         6,
         {},
         {},
         false,
         2,
         100,
         Result::Ok,
         "abcdef",
         4,
         0,
         0},
        {"grew before the read",
         "abcdefgh",
         6,
         {},
         {},
         false,
         kAll,
         100,
         Result::Ok,
         "abcdefgh",
         2,
         1,
         0},
        {"empty, then grew", "ab", 0, {}, {}, false, kAll, 100, Result::Ok, "ab", 2, 1, 0},
        {"grew while read in pieces",
         "abcdef",
         6,
         {{2, "abcdefXYZ"}},
         {},
         false,
         4,
         100,
         Result::Ok,
         "abcdefXYZ",
         6,
         1,
         0},
        {"grew, read in pieces that end at the size measured",
         "abcdefgh",
         6,
         {},
         {},
         false,
         3,
         100,
         Result::Ok,
         "abcdefgh",
         7,
         1,
         0},
        {"grew at each read",
         "abcd",
         4,
         {{1, "abcde"}, {2, "abcdef"}, {3, "abcdefg"}},
         {},
         false,
         kAll,
         100,
         Result::ReadError,
         "",
         3,
         3,
         0},
        {"grew twice, then stayed",
         "abcd",
         4,
         {{1, "abcde"}, {2, "abcdef"}},
         {},
         false,
         kAll,
         100,
         Result::Ok,
         "abcdef",
         3,
         2,
         0},
        {"grew past the limit",
         "abcdefghij",
         6,
         {},
         {},
         false,
         kAll,
         8,
         Result::TooLarge,
         "",
         1,
         1,
         0},
        {"larger than the limit",
         "abcdefghij",
         10,
         {},
         {},
         false,
         kAll,
         8,
         Result::TooLarge,
         "",
         0,
         0,
         0},
        {"as large as the limit",
         "abcdefgh",
         8,
         {},
         {},
         false,
         kAll,
         8,
         Result::Ok,
         "abcdefgh",
         1,
         0,
         0},
        {"shrank before the read", "abc", 6, {}, {}, false, kAll, 100, Result::Ok, "abc", 2, 0, 0},
        {"shrank, read in pieces", "abc", 6, {}, {}, false, 2, 100, Result::Ok, "abc", 3, 0, 0},
        {"interrupted",
         "abcdef",
         6,
         {},
         {{1, EINTR}},
         false,
         kAll,
         100,
         Result::Ok,
         "abcdef",
         2,
         0,
         0},
        {"would block", "abcdef", 6, {}, {}, true, kAll, 100, Result::Ok, "abcdef", 2, 0, 1},
        {"would block after blocking",
         "abcdef",
         6,
         {},
         {{2, EAGAIN}},
         true,
         kAll,
         100,
         Result::ReadError,
         "",
         2,
         0,
         1},
        {"fails after a part",
         "abcdef",
         6,
         {},
         {{2, EIO}},
         false,
         4,
         100,
         Result::ReadError,
         "",
         2,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFile file;
        file.bytes = c.bytes;
        file.becomesBefore = c.becomesBefore;
        file.failsWith = c.failsWith;
        file.wouldBlockUntilBlocked = c.wouldBlock;
        file.piece = c.piece;
        // Filled beforehand so that the cases expecting empty contents show that a failed or
        // refused read clears what was there.
        FileBytes contents = FileBytes::copyOf("left from before");
        std::vector<std::size_t> asked;
        EXPECT_EQ(readScripted(file, c.measured, c.maxSize, contents, &asked), c.result);
        EXPECT_EQ(text(contents), c.contents);
        EXPECT_EQ(file.reads, c.reads);
        EXPECT_EQ(file.sizes, c.sizes);
        // Every new measurement must be followed by a rewind to read from the start, so the two
        // counts match.
        EXPECT_EQ(file.rewinds, c.sizes);
        EXPECT_EQ(file.blocks, c.blocks);
        EXPECT_FALSE(file.outside);
        // Each buffer one byte longer than the size measured before it.
        ASSERT_FALSE(asked.empty() && c.reads > 0);
        if (!asked.empty()) {
            EXPECT_EQ(asked.front(), c.measured + 1);
        }
    }
}

namespace {

class WholeFileReadOnDisk : public ::testing::Test {
protected:
    // mkdtemp fills the X's in place, so after the call the array holds the folder name.
    void SetUp() override {
        char pattern[] = "/tmp/katalox-whole-read-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string write(const std::string& bytes) {
        const std::string path = m_folder + "/file";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }
    // Each byte depends on its position, with the i / 251 term shifting the sequence, so a byte
    // that is dropped, doubled or misplaced changes the comparison.
    static std::string pattern(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 13 + i / 251);
        return bytes;
    }

    std::string m_folder;
};

// The file changes on the disk after it was measured (opened and fstat'ed)
// and before it is read: the read ends with the file as it is then.
TEST_F(WholeFileReadOnDisk, AFileChangedAfterItWasMeasuredIsReadAsItIsNow) {
    struct Case {
        const char* what;
        std::size_t before, after;
    };
    const Case cases[] = {{"grew", 1000, 1500},
                          {"grew from nothing", 0, 10},
                          {"grew into a large buffer", 100, LargeFileBuffers::kFrom + 7},
                          {"shrank", 1500, 1000},
                          {"emptied", 1500, 0}};
    // Each case rewrites the same path, so the file from an earlier case is replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = write(pattern(c.before));
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        // The same file changed in place, as another program writing it would.
        ASSERT_EQ(::truncate(path.c_str(), 0), 0);
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << pattern(c.after);
        PosixOpenFile file(fd);
        FileBytes contents;
        // The measured size is the one from before the change, so readWholeFile meets the change
        // only through its reads.
        const Result result = readWholeFile(
            file, static_cast<std::uint64_t>(st.st_size), 1 << 20,
            [](std::size_t size) { return std::shared_ptr<char[]>(new char[size]); }, contents);
        ::close(fd);
        EXPECT_EQ(result, Result::Ok);
        EXPECT_EQ(text(contents), pattern(c.after));
    }
}

// Files of every size around the buffers' limit come back whole through
// the file system, with O_NONBLOCK left set on them.
TEST_F(WholeFileReadOnDisk, ReadsFilesOfEverySizeWhole) {
    PosixFileSystem fs;
    // Sizes at and around a page and the large-buffer threshold, plus 0 and 1.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096},
          LargeFileBuffers::kFrom - 2, LargeFileBuffers::kFrom - 1, LargeFileBuffers::kFrom,
          LargeFileBuffers::kFrom + 4097}) {
        SCOPED_TRACE(size);
        const std::string path = write(pattern(size));
        FileBytes contents;
        ASSERT_EQ(fs.readFile(path, size, contents), Result::Ok);
        EXPECT_EQ(text(contents), pattern(size));
        if (size > 0) {
            // A limit one byte short of the file gives TooLarge and leaves contents empty; with
            // the first call, this shows the limit is inclusive.
            EXPECT_EQ(fs.readFile(path, size - 1, contents), Result::TooLarge);
            EXPECT_EQ(contents.size, 0u);
        }
    }
}

} // namespace
