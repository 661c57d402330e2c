#pragma once

// Scripted stand-ins for the installer's seams, a fake version service and
// temporary folders. A box, input dialog or modal dialog that the script does
// not expect fails the running test.

#include "installer/InstallerSeams.h"
#include "installer/VersionInstall.h"

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace katalox::installer::testing {

// Responders that fail the test on any call (installed around every test).
void installStrictSeams();

class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes&) = delete;
    ScriptedBoxes& operator=(const ScriptedBoxes&) = delete;

    // The next box must show exactly this and is answered with answer.
    ScriptedBoxes& expect(const QString& text, const QString& caption, BoxIcon icon,
                          BoxButtons buttons, BoxAnswer answer);
    ScriptedBoxes& expectOk(const QString& text, const QString& caption,
                            BoxIcon icon = BoxIcon::None) {
        return expect(text, caption, icon, BoxButtons::Ok, BoxAnswer::Ok);
    }
    // The texts of every box shown so far.
    const std::vector<QString>& shown() const { return m_shown; }
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        BoxRequest request;
        BoxAnswer answer;
    };
    std::deque<Expected> m_expected;
    std::vector<QString> m_shown;
};

class ScriptedInputs {
public:
    ScriptedInputs();
    ~ScriptedInputs();
    ScriptedInputs(const ScriptedInputs&) = delete;
    ScriptedInputs& operator=(const ScriptedInputs&) = delete;

    ScriptedInputs& expect(const QString& prompt, const QString& text, int maxLength,
                           std::optional<QString> answer);
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        InputRequest request;
        std::optional<QString> answer;
    };
    std::deque<Expected> m_expected;
};

class ScriptedModals {
public:
    using Script = std::function<void(QDialog&)>;
    ScriptedModals();
    ~ScriptedModals();
    ScriptedModals(const ScriptedModals&) = delete;
    ScriptedModals& operator=(const ScriptedModals&) = delete;

    // The next modal dialog must have this objectName; the script works it
    // (it is shown first). A dialog still open afterwards fails the test.
    ScriptedModals& expect(const QString& objectName, Script script);
    int pending() const { return static_cast<int>(m_expected.size()); }

private:
    struct Expected {
        QString objectName;
        Script script;
    };
    std::deque<Expected> m_expected;
};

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
