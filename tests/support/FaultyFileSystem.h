#pragma once

#include "core/FileSystem.h"

#include <array>

namespace katalox {

// Wraps another file system and makes the n-th call of one kind of step fail,
// for tests of the saving paths. It counts every step it passes on.
class FaultyFileSystem : public FileSystem {
public:
    enum class Step { Create, Write, Sync, Close, Link, Rename, FolderSync };
    static constexpr int kStepKinds = 7;

    explicit FaultyFileSystem(FileSystem& inner) : m_inner(inner) {}

    // Makes the n-th call (counting from 1) of that step fail; may be called
    // for several steps.
    void failAt(Step step, int n) { m_failures.push_back({step, n}); }
    void clearFailures() { m_failures.clear(); }
    int count(Step step) const { return m_counts[static_cast<std::size_t>(step)]; }
    void resetCounts() { m_counts.fill(0); }

    ReadResult readFile(const std::string& path, std::size_t maxSize,
                        FileBytes& contents) override {
        return m_inner.readFile(path, maxSize, contents);
    }
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override;
    bool linkBeside(const std::string& path, std::string& linkPath) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override { return m_inner.remove(path); }
    bool syncFolder(const std::string& folder) override;
    bool isFile(const std::string& path) override { return m_inner.isFile(path); }
    std::string finalPath(const std::string& path) override { return m_inner.finalPath(path); }
    bool isWriteProtected(const std::string& path) override {
        return m_inner.isWriteProtected(path);
    }
    std::vector<std::string> folderEntries(const std::string& folder) override {
        return m_inner.folderEntries(folder);
    }

    // True when this call of the step is the one to fail; counts the call.
    bool shouldFail(Step step);

private:
    FileSystem& m_inner;
    std::array<int, kStepKinds> m_counts{};
    struct Failure {
        Step step;
        int n;
    };
    std::vector<Failure> m_failures;
};

} // namespace katalox
