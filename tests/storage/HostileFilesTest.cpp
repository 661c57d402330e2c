// What another program or user leaves beside a library must not make the
// program act on anything but that library: planted or moved journals,
// journals written through other spellings of a path, lock files removed,
// kept from us or written to trick a terminal.
#include "core/Signatur.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryJournal.h"
#include "storage/LibraryLock.h"
#include "storage/PairSnapshot.h"
#include "tests/support/CoreTestSupport.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/HostileJournals.h"
#include "tests/support/PairTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace katalox;
namespace fs = std::filesystem;
using katalox::testing::asOtherUser;
using katalox::testing::bytesOf;
using katalox::testing::folderNames;
using katalox::testing::makeLibrary;
using katalox::testing::OpenedPair;
using katalox::testing::openPair;
using katalox::testing::PairBytes;
using katalox::testing::readBytes;
using katalox::testing::waitExit;
using katalox::testing::writeBytes;

namespace {

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Children that play another user must reach the files.
        fs::permissions(m_tmp.path(),
                        fs::perms::all & ~(fs::perms::group_write | fs::perms::others_write));
        fs::create_directories(m_lib);
        fs::create_directories(m_other);
        ASSERT_TRUE(saveLibraryFiles(m_library, works(), shelves(), m_fs).ok);
        writeBytes(m_other / "victim.conf", "keep me\n");
    }
    std::string works() const { return (m_lib / "LIB.KXB").string(); }
    std::string shelves() const { return (m_lib / "LIB.KXR").string(); }
    std::string journal() const { return works() + "-journal"; }

    katalox::testing::TempDir m_tmp{"katalox-hostile"};
    fs::path m_lib = m_tmp.path() / "lib";
    fs::path m_other = m_tmp.path() / "other";
    PosixFileSystem m_fs;
    Library m_library = makeLibrary(4, 1, "alt");
    PairBytes m_bytes = bytesOf(m_library);
};

} // namespace

// Journals that no save of this library wrote, planted beside it: each is
// left alone, nothing outside (or inside) the library is touched, and the
// pair is refused with a reason that names the journal. A journal cut short
// is a save that renamed nothing yet: the pair is read as it is.
TEST_F(HostileFiles, AJournalActsOnlyOnItsOwnLibrary) {
    const std::string victim = (m_other / "victim.conf").string();
    for (const katalox::testing::HostileJournal& c :
         katalox::testing::hostileJournals(m_lib, m_other)) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_lib);
        fs::create_directories(m_lib);
        ASSERT_TRUE(saveLibraryFiles(m_library, works(), shelves(), m_fs).ok);
        c.plant();
        ASSERT_TRUE(fs::exists(journal()));
        const auto libBefore = folderNames(m_lib);
        const auto otherBefore = folderNames(m_other);

        const OpenedPair opened = openPair(works(), m_fs);
        EXPECT_EQ(readBytes(victim), "keep me\n");
        EXPECT_EQ(folderNames(m_other), otherBefore);
        if (c.refused) {
            EXPECT_FALSE(opened.pair.has_value());
            EXPECT_NE(opened.problem.find("LIB.KXB-journal"), std::string::npos) << opened.problem;
            EXPECT_EQ(folderNames(m_lib), libBefore) << "the journal and the files stay";
            EXPECT_EQ(readBytes(works()), m_bytes.works);
            EXPECT_EQ(readBytes(shelves()), m_bytes.shelves);
            // A save does not obey it either, and writes nothing.
            const LibrarySaveResult saved =
                saveLibraryFiles(makeLibrary(7, 1, "neu"), works(), shelves(), m_fs);
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.failed, LibraryFile::Journal);
            EXPECT_NE(saved.problem.find("LIB.KXB-journal"), std::string::npos);
            EXPECT_EQ(readBytes(works()), m_bytes.works);
            EXPECT_EQ(readBytes(victim), "keep me\n");
        } else {
            EXPECT_EQ(opened.problem, "");
            EXPECT_EQ(opened.pair, m_bytes);
            EXPECT_EQ(folderNames(m_lib), (std::vector<std::string>{"LIB.KXB", "LIB.KXR"}));
        }
    }
}

// A save killed between its renames leaves a journal; moved beside another
// library of the same folder layout, it is not that library's journal.
TEST_F(HostileFiles, AJournalMovedBesideAnotherLibraryIsNotObeyed) {
    const PairBytes fresh = bytesOf(makeLibrary(9, 1, "neu"));
    // Find the step count of a whole save, then kill one after the first rename.
    FaultyFileSystem counting(m_fs);
    ASSERT_TRUE(saveLibraryFiles(makeLibrary(9, 1, "neu"), works(), shelves(), counting).ok);
    const int renames = counting.count(FaultyFileSystem::Step::Rename);
    ASSERT_EQ(renames, 2);
    ASSERT_TRUE(saveLibraryFiles(m_library, works(), shelves(), m_fs).ok);
    bool between = false;
    for (int n = 1; n <= counting.steps() && !between; ++n) {
        ASSERT_TRUE(saveLibraryFiles(m_library, works(), shelves(), m_fs).ok);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultyFileSystem crashing(m_fs);
            crashing.crashAt(n);
            _exit(saveLibraryFiles(makeLibrary(9, 1, "neu"), works(), shelves(), crashing).ok ? 0
                                                                                              : 1);
        }
        ASSERT_EQ(waitExit(child), FaultyFileSystem::kCrashExit);
        between = fs::exists(journal()) && readBytes(shelves()) == fresh.shelves &&
                  readBytes(works()) == m_bytes.works;
    }
    ASSERT_TRUE(between) << "no step lies between the two renames";

    // The journal and every file of the crashed save go into another folder
    // that holds a library of its own under another name.
    const fs::path there = m_tmp.path() / "there";
    fs::create_directories(there);
    const Library b = makeLibrary(2, 1, "bbb");
    ASSERT_TRUE(
        saveLibraryFiles(b, (there / "B.KXB").string(), (there / "B.KXR").string(), m_fs).ok);
    for (const std::string& name : folderNames(m_lib))
        if (name != "LIB.KXB-lock")
            fs::rename(m_lib / name, there / (name == "LIB.KXB-journal" ? "B.KXB-journal" : name));
    const auto before = folderNames(there);
    const OpenedPair opened = openPair((there / "B.KXB").string(), m_fs);
    EXPECT_FALSE(opened.pair.has_value());
    EXPECT_NE(opened.problem.find("B.KXB-journal"), std::string::npos) << opened.problem;
    EXPECT_EQ(folderNames(there), before) << "nothing of the first library is recreated";
    EXPECT_EQ(readBytes(there / "B.KXB"), bytesOf(b).works);
}

// A save through a relative name whose folder is a link, killed at every
// step, then opened through the absolute name from another current folder:
// always the whole old or the whole new pair.
TEST_F(HostileFiles, AJournalWrittenThroughALinkedRelativePathRecoversFromAnywhere) {
    const Library newLib = makeLibrary(9, 1, "neu");
    const PairBytes fresh = bytesOf(newLib);
    fs::create_directory_symlink(m_lib, m_tmp.path() / "sub");
    const std::string relWorks = "sub/LIB.KXB", relShelves = "sub/LIB.KXR";
    const std::string absWorks = (m_tmp.path() / "sub" / "LIB.KXB").string();
    FaultyFileSystem counting(m_fs);
    ASSERT_EQ(chdir(m_tmp.path().c_str()), 0);
    ASSERT_TRUE(saveLibraryFiles(newLib, relWorks, relShelves, counting).ok);
    ASSERT_EQ(chdir("/"), 0);
    int sawOld = 0, sawNew = 0;
    for (int n = 1; n <= counting.steps(); ++n) {
        SCOPED_TRACE("crash at step " + std::to_string(n));
        ASSERT_TRUE(saveLibraryFiles(m_library, works(), shelves(), m_fs).ok);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(m_tmp.path().c_str()) != 0)
                _exit(2);
            FaultyFileSystem crashing(m_fs);
            crashing.crashAt(n);
            _exit(saveLibraryFiles(newLib, relWorks, relShelves, crashing).ok ? 0 : 1);
        }
        ASSERT_EQ(waitExit(child), FaultyFileSystem::kCrashExit);
        const OpenedPair opened = openPair(absWorks, m_fs);
        ASSERT_EQ(opened.problem, "");
        ASSERT_TRUE(opened.pair.has_value());
        if (*opened.pair == fresh)
            ++sawNew;
        else if (*opened.pair == m_bytes)
            ++sawOld;
        else
            FAIL() << "a mixed pair";
        EXPECT_EQ(folderNames(m_lib), (std::vector<std::string>{"LIB.KXB", "LIB.KXR"}));
    }
    EXPECT_GT(sawOld, 5);
    EXPECT_GE(sawNew, 1);
}

// The window's lock file removed while the window holds it: a second writer
// gets in and saves; the window's next save must not erase that.
TEST_F(HostileFiles, ASaveUnderALockWhoseFileWasRemovedWritesNothing) {
    LibraryLock held = LibraryLock::take(works(), m_fs);
    ASSERT_TRUE(held.held());
    EXPECT_TRUE(held.intact());
    fs::remove(works() + "-lock");
    EXPECT_FALSE(held.intact());

    const Library second = makeLibrary(6, 1, "zweit");
    const LibrarySaveResult theirs = saveLibraryFiles(second, works(), shelves(), m_fs);
    ASSERT_TRUE(theirs.ok) << "the lock file is gone: a second writer gets in";

    const LibrarySaveResult mine = saveLibraryFiles(m_library, works(), shelves(), m_fs, &held);
    EXPECT_FALSE(mine.ok);
    EXPECT_TRUE(mine.lockLost);
    EXPECT_EQ(readBytes(works()), bytesOf(second).works);
    EXPECT_EQ(readBytes(shelves()), bytesOf(second).shelves);

    // Replaced by another file of that name: the same.
    LibraryLock again = LibraryLock::take(works(), m_fs);
    ASSERT_TRUE(again.held());
    fs::remove(works() + "-lock");
    writeBytes(works() + "-lock", "");
    EXPECT_FALSE(saveLibraryFiles(m_library, works(), shelves(), m_fs, &again).ok);
    EXPECT_EQ(readBytes(works()), bytesOf(second).works);
}

// Another user's lock file that we may not open: the library is theirs.
// (As root, the other user is played by a child that drops to nobody.)
TEST_F(HostileFiles, ALockFileWeMayNotOpenIsBusy) {
    const std::string lock = works() + "-lock";
    writeBytes(lock, "fremd\n4711\n");
    ASSERT_EQ(chmod(lock.c_str(), geteuid() == 0 ? 0600 : 0000), 0);
    ASSERT_EQ(chmod(m_lib.c_str(), 01777), 0);
    const int seen = asOtherUser([&] {
        PosixFileSystem own;
        const LibraryLock taken = LibraryLock::take(works(), own);
        if (taken.state() != LibraryLock::State::Busy)
            return 11;
        if (!taken.holder().host.empty() || taken.holder().pid != 0)
            return 12; // nothing of the file could be read
        const LibrarySaveResult saved =
            saveLibraryFiles(makeLibrary(1, 1, "x"), works(), shelves(), own);
        return saved.locked && !saved.ok ? 0 : 13;
    });
    EXPECT_EQ(seen, 0) << "11: not busy, 12: a holder read, 13: saved";
    EXPECT_EQ(readBytes(works()), m_bytes.works);
}

// Where no lock file can be made at all (a folder we may not write in), the
// library still opens and is read as it is.
TEST_F(HostileFiles, NoLockFileAtAllIsNoLockPossible) {
    ASSERT_EQ(chmod(m_lib.c_str(), 0555), 0);
    EXPECT_EQ(asOtherUser([&] {
                  PosixFileSystem own;
                  return LibraryLock::take(works(), own).state() == LibraryLock::State::Unavailable
                             ? 0
                             : 11;
              }),
              0);
    ASSERT_EQ(chmod(m_lib.c_str(), 0755), 0);
}

// A lock file whose holder has died is free; one whose holder lives tells who
// it is, but the text comes back with its control bytes escaped and cut.
TEST_F(HostileFiles, ALockHolderIsReadSafely) {
    const std::string lock = works() + "-lock";
    writeBytes(lock, "rechner\n999999999\n"); // no process holds it
    {
        const LibraryLock taken = LibraryLock::take(works(), m_fs);
        EXPECT_TRUE(taken.held());
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0 || flock(fd, LOCK_EX) != 0)
            _exit(1);
        const std::string text = "\x1b]0;pwned\x07\x1b[2J" + std::string(300, 'h') + "\n" +
                                 std::to_string(getpid()) + "\n";
        if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) < 0)
            _exit(1);
        if (write(ready[1], "x", 1) != 1)
            _exit(1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    const LibraryLock busy = LibraryLock::take(works(), m_fs);
    kill(holder, SIGKILL);
    waitExit(holder);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(busy.state(), LibraryLock::State::Busy);
    const std::string& host = busy.holder().host;
    EXPECT_EQ(host.find('\x1b'), std::string::npos);
    EXPECT_EQ(host.find('\x07'), std::string::npos);
    EXPECT_EQ(host.rfind("\\x1B]0;pwned\\x07\\x1B[2J", 0), 0u) << host;
    EXPECT_LT(host.size(), 90u);
    EXPECT_EQ(host.substr(host.size() - 3), "\xE2\x80\xA6");
    EXPECT_EQ(busy.holder().pid, holder);
}

// A journal cut short that the reader may not remove (a read-only folder):
// nothing was renamed, so the pair is read as it is, at once.
TEST_F(HostileFiles, ACutShortJournalInAReadOnlyFolderIsReadAsItIs) {
    writeBytes(journal(), "katalox journal 1\nfile 7 LIB.KXB\nold 1");
    ASSERT_EQ(chmod(m_lib.c_str(), 0555), 0);
    EXPECT_EQ(asOtherUser([&] {
                  PosixFileSystem own;
                  const OpenedPair opened = openPair(works(), own);
                  return opened.pair && !opened.pair->works.empty() && opened.problem.empty() ? 0
                                                                                              : 11;
              }),
              0);
    ASSERT_EQ(chmod(m_lib.c_str(), 0755), 0);
    EXPECT_TRUE(fs::exists(journal()));
}
