/*
 * Helpers for the installer tests: a fake version service whose answers come from maps and a
 * callback and that records every call, a temporary folder that deletes itself with its contents,
 * small helpers to write, read and list files, and repeatable pseudo-random bytes. A test fills
 * the fake's maps and onInstall before the code under test calls it, then inspects found and
 * installs.
 */
#include "tests/installer/InstallerTestSupport.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace katalox::installer::testing {

void click(QWidget& widget, const QString& objectName) {
    // ASSERT_NE in a void helper returns only from click, so the calling test goes on running
    // after the failure is recorded.
    auto* button = widget.findChild<QAbstractButton*>(objectName);
    ASSERT_NE(button, nullptr) << "no button " << objectName.toStdString();
    button->click();
}

// The name is recorded before the lookup, so unscripted names also show up in found; destDir
// always echoes targetDir.
FoundFile FakeVersionService::findFile(const std::string& fileName, const std::string& targetDir) {
    found.push_back(fileName);
    FoundFile result;
    const auto it = findResults.find(fileName);
    result.result = it == findResults.end() ? 0 : it->second;
    result.destDir = targetDir;
    return result;
}

InstallFlags FakeVersionService::installFile(const std::string& fileName,
                                             const std::string& sourceDir,
                                             const std::string& destDir,
                                             const std::string& currentDir) {
    installs.push_back({fileName, sourceDir, destDir, currentDir});
    // Counted after the push, so the first call is 1: with flags {{3, f}}, only the third
    // installFile returns f and every other call returns 0.
    const int number = static_cast<int>(installs.size());
    // onInstall runs after the call is recorded, so the callback already sees this call in
    // installs.
    if (onInstall)
        onInstall(number);
    const auto it = flags.find(number);
    return it == flags.end() ? 0 : it->second;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kxinstall.XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated
    // buffer rather than the string's const data.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // A failure is recorded without a fatal assertion, so the test still runs with whatever m_path
    // then holds.
    if (::mkdtemp(name.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder";
    m_path = name.data();
}

TempFolder::~TempFolder() {
    std::error_code error;
    // Folders a test made unwritable are opened again first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(m_path, error);
}

void writeFile(const std::string& path, const std::string& bytes, unsigned mode) {
    {
        // The inner scope closes the stream, writing its contents to disk before chmod and the
        // caller's later reads.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0) << path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unopenable file gives an empty string, not a failure.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing folder gives an empty list through the error_code overload; sorting makes the
    // result independent of directory order.
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string sampleBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // The seed is scrambled first so that nearby seeds give different starting states; each byte
    // then takes the top eight bits of the next linear congruential step, so the same size and
    // seed always give the same bytes.
    unsigned state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace katalox::installer::testing
