#pragma once

// Small helpers for the tests of the core and of kxtool (no Qt).

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/WorkRecord.h"

namespace katalox::testing {

// The longest packed work (593 bytes): every field filled to its width,
// field k with the letter 'a' + k.
inline std::string longestPackedWork() {
    WorkRecord r;
    r.clear();
    for (int k = 0; k < kWorkFieldCount; ++k) {
        const auto f = static_cast<WorkField>(k);
        setField(r, f, std::string(fieldWidth(f) - 1, static_cast<char>('a' + k)));
    }
    return packWork(r);
}

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "katalox-test") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Bytes written as hexadecimal pairs separated by blanks: "E8 03 00 00".
inline std::string hexBytes(const std::string& pairs) {
    std::string out;
    std::istringstream in(pairs);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
    return out;
}

// The whole content of a file, and a file made of the given bytes.
inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> folderNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace katalox::testing
