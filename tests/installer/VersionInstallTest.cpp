// The version installation on real files, with faults injected at every
// system call it makes.

#include "installer/VersionInstall.h"
#include "tests/installer/InstallerTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace katalox;
using namespace katalox::installer;
using namespace katalox::installer::testing;
using namespace katalox::testing;

namespace {

// Returns the stat result of a path. A failed stat is recorded as a non-fatal failure that names
// the path, and the zero-filled struct is returned, so the later checks still run but compare
// against zeros.
struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Gives the file the same access and modification time. The ASSERT ends only this helper, not the
// calling test, so the caller goes on after a failure.
void setModificationTime(const std::string& path, time_t when) {
    const struct utimbuf times { when, when };
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// One folder for the source files and one for the install target, made fresh for each test.
struct Folders {
    TempFolder source;
    TempFolder target;
};

} // namespace

// Writes a source of 3 * 64 * 1024 + 123 = 196731 bytes with mode 0751 and a fixed modification
// time, then checks that the installed copy keeps all three.
TEST(VersionInstall, InstalledFileEqualsItsSourceByteForByteAndKeepsItsMode) {
    Folders f;
    // Larger than one copy chunk, with an odd tail.
    const std::string bytes = sampleBytes(3 * 64 * 1024 + 123, 7);
    writeFile(f.source / "katalox", bytes, 0751);
    setModificationTime(f.source / "katalox", 1700000000);
    FileVersionService service;

    // With no installed copy, findFile reports result 0, an empty currentDir and the target folder
    // as destDir. installFile takes exactly these two folders next.
    const FoundFile found = service.findFile("katalox", f.target.path());
    EXPECT_EQ(found.result, 0);
    EXPECT_EQ(found.currentDir, "") << "no installed copy yet";
    EXPECT_EQ(found.destDir, f.target.path());
    EXPECT_EQ(service.installFile("katalox", f.source.path(), found.destDir, found.currentDir), 0u);

    EXPECT_EQ(readFile(f.target / "katalox"), bytes);
    // Masking with 07777 drops the file-type bits, so only the permission bits are compared.
    const struct stat installed = statOf(f.target / "katalox");
    EXPECT_EQ(installed.st_mode & 07777, 0751u);
    EXPECT_EQ(installed.st_mtim.tv_sec, 1700000000);
    // Exactly one name in the target folder means the copy was written under another name and then
    // took the final one.
    EXPECT_EQ(folderNames(f.target.path()), std::vector<std::string>{"katalox"})
        << "no temporary file left";
    // After the install, findFile sees the new copy in the target folder.
    EXPECT_EQ(service.findFile("katalox", f.target.path()).currentDir, f.target.path());

    // Installing the same source again finds an equal copy and replaces it.
    EXPECT_EQ(
        service.installFile("katalox", f.source.path() + "/", f.target.path(), f.target.path()),
        0u);
    // The second install passed the source folder with a trailing slash and still produced the
    // same bytes.
    EXPECT_EQ(readFile(f.target / "katalox"), bytes);
}

// The choice rests on modification times. A source older than the installed copy returns SrcOld
// and leaves the copy's bytes alone. After the installed copy is backdated below the source's
// time, the same call replaces it and returns 0.
TEST(VersionInstall, InstalledCopyNewerThanTheSourceIsKeptWithSrcOld) {
    Folders f;
    writeFile(f.source / "kxtool", "new bytes");
    writeFile(f.target / "kxtool", "installed");
    setModificationTime(f.source / "kxtool", 1600000000);
    setModificationTime(f.target / "kxtool", 1700000000);
    FileVersionService service;
    EXPECT_EQ(service.installFile("kxtool", f.source.path(), f.target.path(), f.target.path()),
              flag::SrcOld);
    EXPECT_EQ(readFile(f.target / "kxtool"), "installed");

    // An older installed copy is replaced.
    setModificationTime(f.target / "kxtool", 1500000000);
    EXPECT_EQ(service.installFile("kxtool", f.source.path(), f.target.path(), f.target.path()), 0u);
    EXPECT_EQ(readFile(f.target / "kxtool"), "new bytes");
}

// currentDir is empty here, as after a findFile that found no installed copy.
TEST(VersionInstall, FolderInTheSourceIsSkippedWithNoFlags) {
    Folders f;
    ASSERT_EQ(::mkdir((f.source / "icons").c_str(), 0755), 0);
    FileVersionService service;
    EXPECT_EQ(service.installFile("icons", f.source.path(), f.target.path(), ""), 0u);
    EXPECT_TRUE(folderNames(f.target.path()).empty());
}

// Three failures come from the file system itself, with no injected fault. A missing source gives
// CannotReadSource, a folder at the install name gives DiffType, and a target folder that does not
// exist gives CannotCreate.
TEST(VersionInstall, ProblemsOfTheFilesThemselves) {
    Folders f;
    FileVersionService service;
    // No such source.
    EXPECT_EQ(service.installFile("fehlt", f.source.path(), f.target.path(), ""),
              flag::CannotReadSource);
    // A folder where the installed copy would be.
    writeFile(f.source / "katalox.png", "png");
    ASSERT_EQ(::mkdir((f.target / "katalox.png").c_str(), 0755), 0);
    EXPECT_EQ(service.installFile("katalox.png", f.source.path(), f.target.path(), f.target.path()),
              flag::DiffType);
    // A target folder that does not exist: the temporary file cannot be made.
    EXPECT_EQ(service.installFile("katalox.png", f.source.path(), f.target / "fehlt", ""),
              flag::CannotCreate);
    // The folder standing at the install name is neither replaced nor written into.
    EXPECT_TRUE(folderNames(f.target / "katalox.png").empty());
}

// failingCall counts from 1 within the chosen step only; calls of other steps do not move it.
struct FaultCase {
    const char* name;
    FileVersionService::Step step;
    int error;
    int failingCall; // the n-th call of that step fails
    InstallFlags expected;
};

// The case's name, not its bytes, in test names and messages.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// A parameterised fixture with no state of its own; each case arrives through GetParam.
class VersionInstallFaults : public ::testing::TestWithParam<FaultCase> {};

// A failed install reports its flag and leaves the installed copy as it was,
// with no temporary file beside it.
TEST_P(VersionInstallFaults, LeaveTheInstalledCopyWholeAndNoTemporaryFile) {
    const FaultCase c = GetParam();
    Folders f;
    // 200 KiB of source makes Read and Write run several times, so the later failingCall values
    // can be reached. The installed copy's time of 1000000000 is older than the source's, so the
    // install goes ahead instead of returning SrcOld.
    const std::string bytes = sampleBytes(200 * 1024, 3);
    writeFile(f.source / "katalox", bytes, 0755);
    writeFile(f.target / "katalox", "old program", 0755);
    setModificationTime(f.target / "katalox", 1000000000);
    FileVersionService service;
    int calls = 0;
    // The hook returns the case's errno on the failingCall-th call of its step and 0 everywhere
    // else. For Write_EDQUOT_3, two writes succeed and the third fails.
    service.setFault([&](FileVersionService::Step step) {
        if (step != c.step)
            return 0;
        return ++calls == c.failingCall ? c.error : 0;
    });
    EXPECT_EQ(service.installFile("katalox", f.source.path(), f.target.path(), f.target.path()),
              c.expected);
    // The hook keeps counting after it fails, so equality also shows that the step was not called
    // again after the failure.
    EXPECT_EQ(calls, c.failingCall) << "the step was reached";
    EXPECT_EQ(readFile(f.target / "katalox"), "old program");
    EXPECT_EQ(folderNames(f.target.path()), std::vector<std::string>{"katalox"});
}

using Step = FileVersionService::Step;
// Each test is named after its case's name. The table maps errno and step to a flag: EROFS at
// CreateTemp or Rename gives WriteProt, ENOSPC and EDQUOT give OutOfSpace, and EIO gives
// CannotCreate at Write or Sync but CannotReadSource at Read.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, VersionInstallFaults,
    ::testing::Values(
        FaultCase{"StatSource_ENOENT_1", Step::StatSource, ENOENT, 1, flag::CannotReadSource},
        FaultCase{"StatDestination_EIO_1", Step::StatDestination, EIO, 1,
                  flag::CannotReadDestination},
        FaultCase{"OpenSource_EACCES_1", Step::OpenSource, EACCES, 1, flag::CannotReadSource},
        FaultCase{"CreateTemp_EROFS_1", Step::CreateTemp, EROFS, 1, flag::WriteProt},
        FaultCase{"CreateTemp_EACCES_1", Step::CreateTemp, EACCES, 1, flag::AccessViolation},
        FaultCase{"CreateTemp_ENOSPC_1", Step::CreateTemp, ENOSPC, 1, flag::OutOfSpace},
        FaultCase{"CreateTemp_ENOMEM_1", Step::CreateTemp, ENOMEM, 1, flag::OutOfMemory},
        FaultCase{"CreateTemp_EEXIST_1", Step::CreateTemp, EEXIST, 1, flag::CannotCreate},
        FaultCase{"Read_EIO_2", Step::Read, EIO, 2, flag::CannotReadSource},
        FaultCase{"Write_ENOSPC_2", Step::Write, ENOSPC, 2, flag::OutOfSpace},
        FaultCase{"Write_EDQUOT_3", Step::Write, EDQUOT, 3, flag::OutOfSpace},
        FaultCase{"Write_ETXTBSY_1", Step::Write, ETXTBSY, 1, flag::FileInUse},
        FaultCase{"Write_EIO_2", Step::Write, EIO, 2, flag::CannotCreate},
        FaultCase{"SetMode_EPERM_1", Step::SetMode, EPERM, 1, flag::AccessViolation},
        FaultCase{"Sync_EIO_1", Step::Sync, EIO, 1, flag::CannotCreate},
        FaultCase{"Sync_ENOSPC_1", Step::Sync, ENOSPC, 1, flag::OutOfSpace},
        FaultCase{"Rename_EXDEV_1", Step::Rename, EXDEV, 1, flag::CannotRename},
        FaultCase{"Rename_EROFS_1", Step::Rename, EROFS, 1, flag::WriteProt}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.name); });

TEST(VersionInstall, ReportedFlagsAreInAscendingOrderWithoutTheSilentOne) {
    // Starting from 0 also requires every reported flag to be above zero.
    InstallFlags previous = 0;
    for (const FlagText& f : kReportedFlags) {
        EXPECT_GT(f.flag, previous) << f.text;
        EXPECT_NE(f.flag, flag::CannotDeleteCurrent);
        previous = f.flag;
    }
}

// The installer dies in the middle of writing the new copy: the installed
// copy is still the old one, whole.
TEST(VersionInstall, CrashWhileCopyingLeavesTheInstalledCopyWhole) {
    Folders f;
    writeFile(f.source / "katalox", sampleBytes(300 * 1024, 5), 0755);
    writeFile(f.target / "katalox", "old program", 0755);
    setModificationTime(f.target / "katalox", 1000000000);
    // The install runs in a child process, so it can end abruptly. _exit skips destructors and
    // exit handlers, so whatever the install has written stays behind as after a crash. Exit
    // status 7 comes only from the third Write, while 0 would mean the install ran to its end.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileVersionService service;
        int writes = 0;
        service.setFault([&](FileVersionService::Step step) {
            if (step == FileVersionService::Step::Write && ++writes == 3)
                ::_exit(7);
            return 0;
        });
        service.installFile("katalox", f.source.path(), f.target.path(), f.target.path());
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7) << "the child died while writing";
    EXPECT_EQ(readFile(f.target / "katalox"), "old program");
    // A new install over the crash's leftovers succeeds.
    FileVersionService service;
    // A fresh service succeeds in the same folder that still holds the interrupted install's
    // files.
    EXPECT_EQ(service.installFile("katalox", f.source.path(), f.target.path(), f.target.path()),
              0u);
    EXPECT_EQ(readFile(f.target / "katalox"), readFile(f.source / "katalox"));
}
