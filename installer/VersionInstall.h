#pragma once

// The version installation: finds the installed copy of a file in the target
// folder and installs a file there, reporting every problem as a flag bit.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace katalox::installer {

using InstallFlags = std::uint32_t;

// The problem flags of installFile.
namespace flag {
inline constexpr InstallFlags TempFile = 0x00001;
inline constexpr InstallFlags Mismatch = 0x00002;
inline constexpr InstallFlags SrcOld = 0x00004;
inline constexpr InstallFlags DiffLang = 0x00008;
inline constexpr InstallFlags DiffCodePage = 0x00010;
inline constexpr InstallFlags DiffType = 0x00020;
inline constexpr InstallFlags WriteProt = 0x00040;
inline constexpr InstallFlags FileInUse = 0x00080;
inline constexpr InstallFlags OutOfSpace = 0x00100;
inline constexpr InstallFlags AccessViolation = 0x00200;
inline constexpr InstallFlags SharingViolation = 0x00400;
inline constexpr InstallFlags CannotCreate = 0x00800;
inline constexpr InstallFlags CannotDelete = 0x01000;
inline constexpr InstallFlags CannotRename = 0x02000;
// The old copy elsewhere could not be removed: harmless, never reported.
inline constexpr InstallFlags CannotDeleteCurrent = 0x04000;
inline constexpr InstallFlags OutOfMemory = 0x08000;
inline constexpr InstallFlags CannotReadSource = 0x10000;
inline constexpr InstallFlags CannotReadDestination = 0x20000;
inline constexpr InstallFlags BufferTooSmall = 0x40000;
} // namespace flag

struct FlagText {
    InstallFlags flag;
    std::string_view text;
};

// Every reported flag with its text, in ascending order of value.
inline constexpr std::array<FlagText, 18> kReportedFlags{{
    {flag::TempFile, "TEMPFILE"},
    {flag::Mismatch, "MISMATCH"},
    {flag::SrcOld, "SRCOLD"},
    {flag::DiffLang, "DIFFLANG"},
    {flag::DiffCodePage, "DIFFCODEPAG"},
    {flag::DiffType, "DIFFTYPE"},
    {flag::WriteProt, "WRITEPROT"},
    {flag::FileInUse, "FILEINUSE"},
    {flag::OutOfSpace, "OUTOFSPACE"},
    {flag::AccessViolation, "ACCESSVIOLATION"},
    {flag::SharingViolation, "SHARINGVIOLATION"},
    {flag::CannotCreate, "CANNOTCREATE"},
    {flag::CannotDelete, "CANNOTDELETE"},
    {flag::CannotRename, "CANNOTRENAME"},
    {flag::OutOfMemory, "OUTOFMEMORY"},
    {flag::CannotReadSource, "CANNOTREADSRC"},
    {flag::CannotReadDestination, "CANNOTREADDST"},
    {flag::BufferTooSmall, "BUFFTOOSMALL"},
}};

// findFile's result when a name did not fit: the file is skipped silently.
inline constexpr int kFindBufferTooSmall = 4;

struct FoundFile {
    int result = 0;
    // The folder of the installed copy; empty when there is none.
    std::string currentDir;
    // The folder the new copy goes to.
    std::string destDir;
};

// The seam between the copy dialog and the file system: tests put in a
// service that answers any result.
class VersionService {
public:
    virtual ~VersionService() = default;
    virtual FoundFile findFile(const std::string& fileName, const std::string& targetDir) = 0;
    // Installs sourceDir/fileName as destDir/fileName; 0 when all went well.
    virtual InstallFlags installFile(const std::string& fileName, const std::string& sourceDir,
                                     const std::string& destDir, const std::string& currentDir) = 0;
};

// The real service. The new copy is written to a temporary file in the
// target folder with the source's mode and times, flushed, and only then
// renamed over the destination, so a failed copy leaves the old one whole.
// A source that is a folder is skipped with no flags. An installed copy
// newer than the source (by modification time) is kept and gives SRCOLD.
class FileVersionService : public VersionService {
public:
    // The system calls at which a test can make the installation fail.
    enum class Step {
        StatSource,
        OpenSource,
        StatDestination,
        CreateTemp,
        Read,
        Write,
        SetMode,
        Sync,
        Rename,
    };
    // Answers an errno value for a step to fail with, or 0 to let it run.
    using Fault = std::function<int(Step)>;
    void setFault(Fault fault) { m_fault = std::move(fault); }

    FoundFile findFile(const std::string& fileName, const std::string& targetDir) override;
    InstallFlags installFile(const std::string& fileName, const std::string& sourceDir,
                             const std::string& destDir, const std::string& currentDir) override;

private:
    // The injected errno for a step, else the result of the call (errno set).
    int fault(Step step) const { return m_fault ? m_fault(step) : 0; }
    Fault m_fault;
};

// The flag for an errno: the kinds of trouble every step can meet, else
// fallback.
InstallFlags flagForError(int error, InstallFlags fallback);

// dir and name joined by exactly one "/".
std::string joinPath(const std::string& dir, const std::string& name);

} // namespace katalox::installer
