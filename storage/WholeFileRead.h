#pragma once

#include "storage/FileSystem.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace katalox {

// An open regular file as readWholeFile uses it. Tests stand in for it to
// make a file change between the calls.
class PosixOpenFile {
public:
    explicit PosixOpenFile(int fd) : m_fd(fd) {}
    // Bytes read, 0 at the end, -1 with errno set.
    long long read(char* into, std::size_t size) { return ::read(m_fd, into, size); }
    // The size the file has now.
    bool size(std::uint64_t& bytes) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            return false;
        bytes = static_cast<std::uint64_t>(st.st_size);
        return true;
    }
    bool rewind() { return ::lseek(m_fd, 0, SEEK_SET) == 0; }
    // Lets reads wait from now on. Of the flags F_SETFL changes only
    // O_NONBLOCK was given to open: setting none clears it.
    bool block() { return ::fcntl(m_fd, F_SETFL, 0) == 0; }

private:
    int m_fd;
};

// One read, again when a signal cut it short, and again waiting (`blocking`
// from then on) should the file system answer EAGAIN though the file is
// regular: bytes read, 0 at the end, -1 on an error.
template <typename OpenFile>
long long readOnce(OpenFile& file, char* into, std::size_t size, bool& blocking) {
    for (;;) {
        const long long n = file.read(into, size);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && !blocking && file.block()) {
            blocking = true;
            continue;
        }
        return -1;
    }
}

// Reads a whole file that was `size` bytes long when it was opened, from its
// first byte, into one buffer from `buffer(n)` (at least n bytes), refusing
// one longer than maxSize. A loaded library is read this way, so a file of
// unchanged size takes a single read: the read asks for one byte more than
// the file holds, and a read of a regular file stops short only at its end
// (a file that comes in pieces is read on until a read gives nothing).
// A read that fills that byte shows the file grew: it is measured and read
// again (three times at most). A file that shrank is read as far as it goes.
// The file is opened with O_NONBLOCK, which a regular file ignores; should a
// file system still answer a read with EAGAIN, reads may wait from then on.
template <typename OpenFile, typename Buffer>
FileSystem::ReadResult readWholeFile(OpenFile& file, std::uint64_t size, std::size_t maxSize,
                                     Buffer&& buffer, FileBytes& contents) {
    contents = {};
    bool blocking = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (size > maxSize)
            return FileSystem::ReadResult::TooLarge;
        const auto want = static_cast<std::size_t>(size) + 1;
        std::shared_ptr<char[]> bytes = buffer(want);
        std::size_t have = 0;
        for (bool first = true; have < want; first = false) {
            const long long n = readOnce(file, bytes.get() + have, want - have, blocking);
            if (n < 0)
                return FileSystem::ReadResult::ReadError;
            if (n == 0)
                break;
            have += static_cast<std::size_t>(n);
            // One read short of the one byte more: the file ends where it was
            // measured. A file system that gives a file in pieces may stop a
            // piece there too, so a file read in pieces is read on to its end.
            if (first && have == size)
                break;
        }
        if (have < want) {
            contents = {std::move(bytes), have};
            return FileSystem::ReadResult::Ok;
        }
        if (!file.size(size) || !file.rewind())
            return FileSystem::ReadResult::ReadError;
    }
    return FileSystem::ReadResult::ReadError;
}

} // namespace katalox
