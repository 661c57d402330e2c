#include "tests/installer/InstallerTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace katalox::installer::testing {

void installStrictSeams() {
    setBoxResponder([](const BoxRequest& r) {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString() << " / "
                      << r.caption.toStdString();
        return r.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
    });
    setInputResponder([](const InputRequest& r) -> std::optional<QString> {
        ADD_FAILURE() << "unexpected input dialog: " << r.prompt.toStdString();
        return std::nullopt;
    });
    setModalRunner([](QDialog& d) {
        ADD_FAILURE() << "unexpected dialog: " << d.objectName().toStdString();
        d.reject();
    });
}

ScriptedBoxes::ScriptedBoxes() {
    setBoxResponder([this](const BoxRequest& r) {
        m_shown.push_back(r.text);
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
            return r.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::No;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(r.text.toStdString(), e.request.text.toStdString());
        EXPECT_EQ(r.caption.toStdString(), e.request.caption.toStdString());
        EXPECT_EQ(r.icon, e.request.icon) << r.text.toStdString();
        EXPECT_EQ(r.buttons, e.request.buttons) << r.text.toStdString();
        return e.answer;
    });
}

ScriptedBoxes::~ScriptedBoxes() {
    EXPECT_TRUE(m_expected.empty())
        << m_expected.size()
        << " expected boxes not shown, first: " << m_expected.front().request.text.toStdString();
    installStrictSeams();
}

ScriptedBoxes& ScriptedBoxes::expect(const QString& text, const QString& caption, BoxIcon icon,
                                     BoxButtons buttons, BoxAnswer answer) {
    m_expected.push_back({BoxRequest{nullptr, text, caption, icon, buttons}, answer});
    return *this;
}

ScriptedInputs::ScriptedInputs() {
    setInputResponder([this](const InputRequest& r) -> std::optional<QString> {
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected input dialog: " << r.prompt.toStdString();
            return std::nullopt;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(r.caption.toStdString(), "Buchwartsprogramm");
        EXPECT_EQ(r.prompt.toStdString(), e.request.prompt.toStdString());
        EXPECT_EQ(r.text.toStdString(), e.request.text.toStdString());
        EXPECT_EQ(r.maxLength, e.request.maxLength);
        return e.answer;
    });
}

ScriptedInputs::~ScriptedInputs() {
    EXPECT_TRUE(m_expected.empty()) << "expected input dialogs not shown";
    installStrictSeams();
}

ScriptedInputs& ScriptedInputs::expect(const QString& prompt, const QString& text, int maxLength,
                                       std::optional<QString> answer) {
    m_expected.push_back({InputRequest{nullptr, {}, prompt, text, maxLength}, std::move(answer)});
    return *this;
}

ScriptedModals::ScriptedModals() {
    setModalRunner([this](QDialog& d) {
        if (m_expected.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << d.objectName().toStdString();
            d.reject();
            return;
        }
        const Expected e = m_expected.front();
        m_expected.pop_front();
        EXPECT_EQ(d.objectName().toStdString(), e.objectName.toStdString());
        d.show();
        QApplication::processEvents();
        e.script(d);
        if (d.isVisible()) {
            ADD_FAILURE() << d.objectName().toStdString() << " still open after its script";
            d.reject();
        }
    });
}

ScriptedModals::~ScriptedModals() {
    EXPECT_TRUE(m_expected.empty()) << "expected dialogs not run";
    installStrictSeams();
}

ScriptedModals& ScriptedModals::expect(const QString& objectName, Script script) {
    m_expected.push_back({objectName, std::move(script)});
    return *this;
}

void click(QWidget& widget, const QString& objectName) {
    auto* button = widget.findChild<QAbstractButton*>(objectName);
    ASSERT_NE(button, nullptr) << "no button " << objectName.toStdString();
    button->click();
}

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
    const int number = static_cast<int>(installs.size());
    if (onInstall)
        onInstall(number);
    const auto it = flags.find(number);
    return it == flags.end() ? 0 : it->second;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kxinstall.XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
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
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0) << path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> folderNames(const std::string& path) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string sampleBytes(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

} // namespace katalox::installer::testing
