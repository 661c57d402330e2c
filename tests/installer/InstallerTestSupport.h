#pragma once

// A fake version service, temporary folders and files for the installer's
// tests; the seams are scripted with tests/support/ScriptedWidgetSeams.h.

#include "installer/VersionInstall.h"
#include "tests/support/ScriptedWidgetSeams.h"

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace katalox::installer::testing {

// Clicks the button with this objectName in widget; fails when there is none.
void click(QWidget& widget, const QString& objectName);

// A version service that answers from a script and records its calls.
class FakeVersionService : public VersionService {
public:
    struct Call {
        std::string fileName;
        std::string sourceDir;
        std::string destDir;
        std::string currentDir;
    };
    // Flags for the n-th installFile call (1-based); 0 when none given.
    std::map<int, InstallFlags> flags;
    // findFile results for file names; 0 when none given.
    std::map<std::string, int> findResults;
    // Runs at every installFile call with its number, before it answers.
    std::function<void(int)> onInstall;

    FoundFile findFile(const std::string& fileName, const std::string& targetDir) override;
    InstallFlags installFile(const std::string& fileName, const std::string& sourceDir,
                             const std::string& destDir, const std::string& currentDir) override;

    std::vector<std::string> found;
    std::vector<Call> installs;
};

// A folder under the system's temporary folder, removed with its contents.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    QString qpath() const { return QString::fromStdString(m_path); }
    std::string operator/(const std::string& name) const { return m_path + '/' + name; }

private:
    std::string m_path;
};

void writeFile(const std::string& path, const std::string& bytes, unsigned mode = 0644);
std::string readFile(const std::string& path);
// The names in a folder (no "." and ".."), sorted.
std::vector<std::string> folderNames(const std::string& path);
// Bytes that differ from file to file.
std::string sampleBytes(std::size_t size, unsigned seed);

} // namespace katalox::installer::testing
