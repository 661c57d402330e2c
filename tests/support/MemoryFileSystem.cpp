#include "tests/support/MemoryFileSystem.h"

namespace katalox {
namespace {

class MemoryOutputFile : public OutputFile {
public:
    explicit MemoryOutputFile(std::string& target) : m_target(target) {}
    bool write(std::string_view bytes) override {
        m_target.append(bytes);
        return true;
    }
    bool sync() override { return true; }
    bool close() override { return true; }

private:
    std::string& m_target;
};

} // namespace

std::optional<std::string> MemoryFileSystem::file(const std::string& path) const {
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> MemoryFileSystem::paths() const {
    std::vector<std::string> out;
    for (const auto& [path, bytes] : m_files)
        out.push_back(path);
    return out;
}

FileSystem::ReadResult MemoryFileSystem::readFile(const std::string& path, std::size_t maxSize,
                                                  FileBytes& contents) {
    contents = {};
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return ReadResult::CannotOpen;
    if (it->second.size() > maxSize)
        return ReadResult::TooLarge;
    contents = FileBytes::copyOf(it->second);
    return ReadResult::Ok;
}

std::string MemoryFileSystem::uniqueBeside(const std::string& path, const char* suffix) {
    std::string folder = folderOf(path);
    if (!folder.empty() && folder != "/")
        folder += '/';
    std::string name;
    do
        name = folder + "." + fileNameOf(path) + "." + std::to_string(++m_counter) + suffix;
    while (m_files.count(name));
    return name;
}

std::unique_ptr<OutputFile> MemoryFileSystem::createTemporary(const std::string& target,
                                                              std::string& tempPath) {
    tempPath = uniqueBeside(target, ".tmp");
    // std::map keeps references to its values valid until the entry is erased.
    return std::make_unique<MemoryOutputFile>(m_files[tempPath]);
}

bool MemoryFileSystem::linkBeside(const std::string& path, std::string& linkPath) {
    const auto it = m_files.find(path);
    if (it == m_files.end())
        return false;
    linkPath = uniqueBeside(path, ".bak");
    m_files[linkPath] = it->second;
    return true;
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    const auto it = m_files.find(from);
    if (it == m_files.end())
        return false;
    if (from == to)
        return true;
    std::string bytes = std::move(it->second);
    m_files.erase(it);
    m_files[to] = std::move(bytes);
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
    return m_files.erase(path) != 0;
}

std::vector<std::string> MemoryFileSystem::folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [path, bytes] : m_files)
        if (folderOf(path) == folder)
            names.push_back(fileNameOf(path));
    return names;
}

} // namespace katalox
