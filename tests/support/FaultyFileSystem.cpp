/*
 * Injects failures into the saving paths. Each operation of FaultyFileSystem asks shouldFail
 * before passing the call on to the wrapped file system. The files it creates are wrapped in
 * FaultyOutputFile, whose write, sync and close ask as well. shouldFail counts every step toward a
 * crash that ends the process, and counts each kind of step separately toward the failures set
 * with failAt.
 */
#include "tests/support/FaultyFileSystem.h"

#include <cstdlib>

namespace katalox {
namespace {

class FaultyOutputFile : public OutputFile {
public:
    FaultyOutputFile(std::unique_ptr<OutputFile> inner, FaultyFileSystem& owner)
        : m_inner(std::move(inner)), m_owner(owner) {}
    bool write(std::string_view bytes) override {
        const auto half = [&] { m_inner->write(bytes.substr(0, bytes.size() / 2)); };
        // The lambda runs only when the process is about to end at this step, so a crash leaves
        // half the bytes written, just as a failure does.
        if (m_owner.shouldFail(FaultyFileSystem::Step::Write, half)) {
            // Like a full disk: part of the data arrives.
            m_inner->write(bytes.substr(0, bytes.size() / 2));
            return false;
        }
        return m_inner->write(bytes);
    }
    bool sync() override {
        if (m_owner.shouldFail(FaultyFileSystem::Step::Sync))
            return false;
        return m_inner->sync();
    }
    bool close() override {
        // The inner file is closed before the step is counted, so a reported close failure still
        // leaves the file closed.
        const bool ok = m_inner->close();
        return !m_owner.shouldFail(FaultyFileSystem::Step::Close) && ok;
    }

private:
    std::unique_ptr<OutputFile> m_inner;
    FaultyFileSystem& m_owner;
};

} // namespace

bool FaultyFileSystem::shouldFail(Step step, const std::function<void()>& beforeCrash) {
    // m_steps becomes 1 on the first call, so a crashAt of 0 never matches.
    if (++m_steps == m_crashAt) {
        if (beforeCrash)
            beforeCrash();
        std::_Exit(kCrashExit);
    }
    // Counts from 1 for each kind of step; for example, failAt(Write, 2) fails only the second
    // write, however many other steps come between.
    const int n = ++m_counts[static_cast<std::size_t>(step)];
    for (const Failure& f : m_failures)
        if (f.step == step && f.n == n)
            return true;
    return false;
}

std::unique_ptr<OutputFile> FaultyFileSystem::createTemporary(const std::string& target,
                                                              std::string& tempPath) {
    if (shouldFail(Step::Create)) {
        tempPath.clear();
        return nullptr;
    }
    auto inner = m_inner.createTemporary(target, tempPath);
    if (!inner)
        return nullptr;
    return std::make_unique<FaultyOutputFile>(std::move(inner), *this);
}

bool FaultyFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    if (shouldFail(Step::Link)) {
        linkPath.clear();
        return false;
    }
    return m_inner.linkBeside(path, linkPath);
}

bool FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    if (shouldFail(Step::Rename))
        return false;
    return m_inner.rename(from, to);
}

bool FaultyFileSystem::syncFolder(const std::string& folder) {
    if (shouldFail(Step::FolderSync))
        return false;
    return m_inner.syncFolder(folder);
}

std::unique_ptr<OutputFile> FaultyFileSystem::createNew(const std::string& path) {
    if (shouldFail(Step::Create))
        return nullptr;
    auto inner = m_inner.createNew(path);
    if (!inner)
        return nullptr;
    return std::make_unique<FaultyOutputFile>(std::move(inner), *this);
}

bool FaultyFileSystem::remove(const std::string& path) {
    if (shouldFail(Step::Remove))
        return false;
    return m_inner.remove(path);
}

} // namespace katalox
