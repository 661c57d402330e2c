#include "storage/FileSystem.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/MemoryFileSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

using namespace katalox;
using katalox::testing::TempDir;
using katalox::testing::writeBytes;

namespace {

// The bytes of an opened file read in pieces of at most `piece` bytes; checks
// that every piece but the last is full.
std::string readInPieces(InputFile& file, std::size_t piece) {
    std::string all, buffer(piece, '\0');
    for (;;) {
        const std::optional<std::size_t> n = file.read(buffer.data(), piece);
        EXPECT_TRUE(n.has_value());
        if (!n || *n == 0)
            return all;
        all.append(buffer, 0, *n);
        if (*n < piece) {
            EXPECT_EQ(file.read(buffer.data(), piece), std::optional<std::size_t>(0));
            return all;
        }
    }
}

} // namespace

// A file opened to be read in pieces gives its bytes, from the start again
// after a rewind, on disk as in memory; the sizes cross the pieces' ends.
TEST(FileSystem, OpenedToReadGivesTheFileInPieces) {
    TempDir dir("katalox-fs");
    PosixFileSystem posix;
    MemoryFileSystem memory;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096},
                                   std::size_t{65536}, std::size_t{65536 * 3 + 7}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        const std::string path = (dir.path() / ("f" + std::to_string(size))).string();
        writeBytes(path, bytes);
        memory.setFile(path, bytes);
        for (FileSystem* fs : {static_cast<FileSystem*>(&posix), static_cast<FileSystem*>(&memory)})
            for (const std::size_t piece : {std::size_t{1000}, std::size_t{65536}}) {
                SCOPED_TRACE(std::to_string(size) + " bytes, pieces of " + std::to_string(piece) +
                             (fs == &posix ? " on disk" : " in memory"));
                FileSystem::ReadResult result = FileSystem::ReadResult::ReadError;
                const std::unique_ptr<InputFile> file = fs->openToRead(path, size, result);
                ASSERT_EQ(result, FileSystem::ReadResult::Ok);
                ASSERT_NE(file, nullptr);
                EXPECT_EQ(file->size(), size);
                EXPECT_EQ(readInPieces(*file, piece), bytes);
                ASSERT_TRUE(file->rewind());
                EXPECT_EQ(readInPieces(*file, piece), bytes);
            }
    }
}

// What cannot be read is refused as readFile refuses it: a missing file, a
// folder, a FIFO (without waiting for a writer), and a file over the limit.
TEST(FileSystem, OpenedToReadRefusesWhatReadFileRefuses) {
    TempDir dir("katalox-fs");
    const std::string fifo = (dir.path() / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writeBytes((dir.path() / "big").string(), std::string(101, 'x'));
    const struct {
        const char* name;
        FileSystem::ReadResult expected;
    } cases[] = {
        {"missing", FileSystem::ReadResult::CannotOpen},
        {"", FileSystem::ReadResult::CannotOpen}, // the folder
        {"fifo", FileSystem::ReadResult::CannotOpen},
        {"big", FileSystem::ReadResult::TooLarge},
    };
    PosixFileSystem fs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.path() / c.name).string();
        FileSystem::ReadResult result = FileSystem::ReadResult::Ok;
        EXPECT_EQ(fs.openToRead(path, 100, result), nullptr);
        EXPECT_EQ(result, c.expected);
        FileBytes bytes;
        EXPECT_EQ(fs.readFile(path, 100, bytes), c.expected);
    }
}

// A file that grows past the limit while it is read is not read on.
TEST(FileSystem, AFileGrowingPastTheLimitWhileReadIsAReadError) {
    TempDir dir("katalox-fs");
    const std::string path = (dir.path() / "growing").string();
    writeBytes(path, std::string(100, 'a'));
    PosixFileSystem fs;
    FileSystem::ReadResult result = FileSystem::ReadResult::ReadError;
    const std::unique_ptr<InputFile> file = fs.openToRead(path, 150, result);
    ASSERT_NE(file, nullptr);
    std::ofstream(path, std::ios::app) << std::string(100, 'b');
    char buffer[120];
    EXPECT_EQ(file->read(buffer, sizeof buffer), std::optional<std::size_t>(120));
    EXPECT_EQ(file->read(buffer, sizeof buffer), std::nullopt);
}
