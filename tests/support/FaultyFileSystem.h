#pragma once

#include "storage/FileSystem.h"

#include <array>
#include <functional>

namespace katalox {

// Wraps another file system and makes the n-th call of one kind of step fail,
// for tests of the saving paths. It counts every step it passes on.
class FaultyFileSystem : public FileSystem {
public:
    enum class Step { Create, Write, Sync, Close, Link, Rename, FolderSync, Remove };
    static constexpr int kStepKinds = 8;
    // The exit code of a process stopped by crashAt.
    static constexpr int kCrashExit = 86;

    explicit FaultyFileSystem(FileSystem& inner) : m_inner(inner) {}

    // Makes the n-th call (counting from 1) of that step fail; may be called
    // for several steps.
    void failAt(Step step, int n) { m_failures.push_back({step, n}); }
    void clearFailures() { m_failures.clear(); }
    int count(Step step) const { return m_counts[static_cast<std::size_t>(step)]; }
    void resetCounts() { m_counts.fill(0); }
    // Ends the process at once (no destructor, no buffer flushed) before the
    // n-th step of any kind, counting from 1, as a power loss or a kill would;
    // a write there passes half its bytes first. For tests in a child process.
    void crashAt(int n) { m_crashAt = n; }
    // Steps of any kind passed so far.
    int steps() const { return m_steps; }

    ReadResult readFile(const std::string& path, std::size_t maxSize,
                        FileBytes& contents) override {
        return m_inner.readFile(path, maxSize, contents);
    }
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override;
    bool linkBeside(const std::string& path, std::string& linkPath) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncFolder(const std::string& folder) override;
    bool isFile(const std::string& path) override { return m_inner.isFile(path); }
    std::string finalPath(const std::string& path) override { return m_inner.finalPath(path); }
    bool isWriteProtected(const std::string& path) override {
        return m_inner.isWriteProtected(path);
    }
    std::vector<std::string> folderEntries(const std::string& folder) override {
        return m_inner.folderEntries(folder);
    }
    std::optional<FileStamp> stamp(const std::string& path) override { return m_inner.stamp(path); }
    std::unique_ptr<OutputFile> createNew(const std::string& path) override;
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override {
        return m_inner.tryLock(lockPath, lock, holder);
    }
    bool processAlive(long pid) override { return m_inner.processAlive(pid); }

    // True when this call of the step is the one to fail; counts the call.
    // `beforeCrash` runs when the process is about to end here.
    bool shouldFail(Step step, const std::function<void()>& beforeCrash = {});

private:
    FileSystem& m_inner;
    std::array<int, kStepKinds> m_counts{};
    int m_steps = 0;
    int m_crashAt = 0;
    struct Failure {
        Step step;
        int n;
    };
    std::vector<Failure> m_failures;
};

} // namespace katalox
