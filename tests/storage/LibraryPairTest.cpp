// The library pair as one unit: simulated crashes at every step of a save,
// racing savers and readers, the lock, files that are not regular files,
// leftovers, owner and mode, and the folder flushes.
#include "core/Signatur.h"
#include "storage/LibraryFiles.h"
#include "storage/LibraryJournal.h"
#include "storage/LibraryLock.h"
#include "storage/PairSnapshot.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/MemoryFileSystem.h"

#include "tests/support/CoreTestSupport.h"
#include "tests/support/PairTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace katalox;
namespace fs = std::filesystem;
using Step = FaultyFileSystem::Step;

namespace {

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

// A process id that no process has: a child that has ended and been reaped.
long deadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitExit(child);
    return child;
}

class LibraryPair : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_tmp.file(name); }

    katalox::testing::TempDir m_tmp{"katalox-pair"};
    fs::path m_dir = m_tmp.path();
    PosixFileSystem m_fs;
};

} // namespace

// The process saving the pair ends at every step of the save in turn, with
// the files as they are at that moment. Whoever opens the pair next reads the
// whole old pair or the whole new pair, byte for byte, and nothing else of
// ours stays in the folder.
TEST_F(LibraryPair, ACrashAtAnyStepLeavesTheOldOrTheNewPair) {
    const Library oldLib = makeLibrary(50, 6, "alt");
    const Library newLib = makeLibrary(1500, 3, "neu"); // several writes per file
    const PairBytes oldPair = bytesOf(oldLib), newPair = bytesOf(newLib);
    const std::string works = path("lib.kxb"), shelves = path("lib.kxr");

    for (const bool overOld : {true, false}) {
        const auto reset = [&] {
            for (const auto& e : fs::directory_iterator(m_dir))
                fs::remove(e.path());
            if (overOld) {
                ASSERT_TRUE(saveLibraryFiles(oldLib, works, shelves, m_fs).ok);
            }
        };
        reset();
        FaultyFileSystem counting(m_fs);
        ASSERT_TRUE(saveLibraryFiles(newLib, works, shelves, counting).ok);
        const int steps = counting.steps();
        ASSERT_GT(steps, 15);

        int sawOld = 0, sawNew = 0;
        for (int n = 1; n <= steps + 1; ++n) {
            SCOPED_TRACE(
                (overOld ? "over an old pair, crash at step " : "new pair, crash at step ") +
                std::to_string(n));
            reset();
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                FaultyFileSystem crashing(m_fs);
                crashing.crashAt(n);
                _exit(saveLibraryFiles(newLib, works, shelves, crashing).ok ? 0 : 1);
            }
            const int code = waitExit(child);
            ASSERT_EQ(code, n <= steps ? FaultyFileSystem::kCrashExit : 0);

            const std::optional<PairBytes> opened = openPair(works, m_fs).pair;
            if (opened && *opened == newPair) {
                ++sawNew;
            } else if (overOld) {
                ASSERT_TRUE(opened.has_value());
                ASSERT_TRUE(*opened == oldPair) << "a mixed or damaged pair";
                ++sawOld;
            } else {
                ASSERT_FALSE(opened.has_value()) << "neither no pair nor the new one";
                ++sawOld;
            }
            const std::vector<std::string> expected =
                (overOld || opened) ? std::vector<std::string>{"lib.kxb", "lib.kxr"}
                                    : std::vector<std::string>{};
            EXPECT_EQ(folderNames(m_dir), expected) << "leftovers after the opening";
        }
        EXPECT_GT(sawOld, 10);
        EXPECT_GE(sawNew, 1);
    }
}

// A journal cut short while it was written (no rename had happened) and a
// journal whose writer died between the two renames, met by an opener that
// cannot take the lock (a read-only copy): it reads the old pair through the
// journal and changes nothing.
TEST(LibraryPairMemory, AnOpenerWithoutTheLockReadsTheOldPairThroughTheJournal) {
    MemoryFileSystem mem;
    const Library oldLib = makeLibrary(5, 2, "alt");
    const Library newLib = makeLibrary(9, 2, "neu");
    ASSERT_TRUE(saveLibraryFiles(oldLib, "/d/a.kxb", "/d/a.kxr", mem).ok);
    const PairBytes oldPair = bytesOf(oldLib), newPair = bytesOf(newLib);
    // The state between the two renames: new shelves, old works, the journal.
    mem.setFile("/d/.a.kxb.77-1-0.bak", oldPair.works);
    mem.setFile("/d/.a.kxr.77-2-0.bak", oldPair.shelves);
    mem.setFile("/d/.a.kxb.77-3-0.tmp", newPair.works);
    mem.setFile("/d/a.kxr", newPair.shelves);
    mem.setFile("/d/a.kxb-journal",
                journalText({{"/d/a.kxr", "/d/.a.kxr.77-2-0.bak", "/d/.a.kxr.77-4-0.tmp"},
                             {"/d/a.kxb", "/d/.a.kxb.77-1-0.bak", "/d/.a.kxb.77-3-0.tmp"}},
                            "/d/a.kxb-journal"));
    const auto before = mem.paths();
    mem.setLocksImpossible(true);
    EXPECT_EQ(openPair("/d/a.kxb", mem).pair, oldPair);
    EXPECT_EQ(mem.paths(), before) << "nothing is changed without the lock";

    // The writer is alive: its lock is held. Still the old pair.
    mem.setLocksImpossible(false);
    mem.holdLock("/d/a.kxb-lock", "rechner\n77\n");
    EXPECT_EQ(openPair("/d/a.kxb", mem).pair, oldPair);
    EXPECT_EQ(mem.paths(), before);

    // The writer has died: the next opener rolls the pair back.
    mem.releaseLock("/d/a.kxb-lock");
    EXPECT_EQ(openPair("/d/a.kxb", mem).pair, oldPair);
    EXPECT_EQ(mem.paths(), (std::vector<std::string>{"/d/a.kxb", "/d/a.kxr"}));

    // Cut short: removed, the pair as it is.
    mem.setFile("/d/a.kxb-journal", "katalox journal 1\nfile 5 a.kxr\nold 3");
    EXPECT_EQ(openPair("/d/a.kxb", mem).pair, oldPair);
    EXPECT_EQ(mem.paths(), (std::vector<std::string>{"/d/a.kxb", "/d/a.kxr"}));
}

namespace {
// A memory file system shared by a reader (the test's own thread) and a save
// in a thread of its own, which take turns, so any moment of the one can meet
// any moment of the other: before the reader's `startAt`-th call the save runs
// up to its `holdAt`-th step that changes the folder and waits there; before
// the reader's `finishAt`-th call it runs on to its end. Only one of the two
// ever runs at a time.
class TakingTurns : public MemoryFileSystem {
public:
    struct Turns {
        int startAt, holdAt, finishAt;
    };
    TakingTurns(Turns turns, std::function<void(FileSystem&)> save)
        : m_turns(turns), m_save(std::move(save)), m_reader(std::this_thread::get_id()) {}
    ~TakingTurns() override { finish(); }

    // Runs the save to its end now, wherever it is.
    void finish() {
        start();
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_go = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_done; });
        }
        if (m_saver.joinable())
            m_saver.join();
    }
    int readerCalls() const { return m_readerCalls; }
    int saveSteps() const { return m_saveSteps; }

    ReadResult readFile(const std::string& path, std::size_t maxSize,
                        FileBytes& contents) override {
        call(false);
        return MemoryFileSystem::readFile(path, maxSize, contents);
    }
    std::unique_ptr<OutputFile> createTemporary(const std::string& target,
                                                std::string& tempPath) override {
        call(true);
        return MemoryFileSystem::createTemporary(target, tempPath);
    }
    bool linkBeside(const std::string& path, std::string& linkPath) override {
        call(true);
        return MemoryFileSystem::linkBeside(path, linkPath);
    }
    bool rename(const std::string& from, const std::string& to) override {
        call(true);
        return MemoryFileSystem::rename(from, to);
    }
    bool remove(const std::string& path) override {
        call(true);
        return MemoryFileSystem::remove(path);
    }
    std::unique_ptr<OutputFile> createNew(const std::string& path) override {
        call(true);
        return MemoryFileSystem::createNew(path);
    }
    std::vector<std::string> folderEntries(const std::string& folder) override {
        call(false);
        return MemoryFileSystem::folderEntries(folder);
    }
    std::optional<FileStamp> stamp(const std::string& path) override {
        call(false);
        return MemoryFileSystem::stamp(path);
    }
    LockResult tryLock(const std::string& lockPath, std::unique_ptr<FileLock>& lock,
                       std::string& holder) override {
        call(false);
        return MemoryFileSystem::tryLock(lockPath, lock, holder);
    }

private:
    void start() {
        if (m_saver.joinable() || m_done)
            return;
        m_saver = std::thread([this] {
            m_save(*this);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held || m_done; });
    }
    void call(bool changesFolder) {
        if (std::this_thread::get_id() == m_reader) {
            ++m_readerCalls;
            if (m_readerCalls == m_turns.startAt)
                start();
            if (m_readerCalls == m_turns.finishAt)
                finish();
        } else if (changesFolder && ++m_saveSteps == m_turns.holdAt) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_held = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_go; });
        }
    }

    const Turns m_turns;
    const std::function<void(FileSystem&)> m_save;
    const std::thread::id m_reader;
    std::thread m_saver;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false, m_go = false, m_done = false;
    int m_readerCalls = 0, m_saveSteps = 0;
};
} // namespace

// A save met by a reader at every moment of both: the save stops before any
// of its steps that change the folder while the reader makes one of its
// calls, and ends while the reader makes a later one. The reader reads the
// whole old pair or the whole new pair, never a mix and never nothing: also
// when the save's journal appears just after the reader's first look for it
// and the save is done before the reader reads the old files it names.
TEST(LibraryPairMemory, AReaderMeetingASaveAtAnyMomentReadsOneWholePair) {
    const Library newLib = makeLibrary(9, 3, "neu");
    const PairBytes oldPair = bytesOf(makeLibrary(5, 2, "alt")), newPair = bytesOf(newLib);
    const auto save = [&](FileSystem& fs) {
        EXPECT_TRUE(saveLibraryFiles(newLib, "/d/a.kxb", "/d/a.kxr", fs).ok);
    };
    const auto withOldPair = [&](TakingTurns& fs) -> TakingTurns& {
        fs.setFile("/d/a.kxb", oldPair.works);
        fs.setFile("/d/a.kxr", oldPair.shelves);
        return fs;
    };
    // How many calls an undisturbed read makes, and how many steps a save.
    TakingTurns quiet({0, 0, 0}, save);
    EXPECT_EQ(openPair("/d/a.kxb", withOldPair(quiet)).pair, oldPair);
    const int calls = quiet.readerCalls();
    quiet.finish();
    const int steps = quiet.saveSteps();
    ASSERT_GT(calls, 8);
    ASSERT_GT(steps, 8);

    // Each moment the save starts at is met by a reader thread of its own:
    // a reader that meets a save waits before it looks again.
    std::atomic<int> sawOld{0}, sawNew{0};
    std::vector<std::thread> readers;
    for (int start = 1; start <= calls; ++start)
        readers.emplace_back([&, start] {
            for (int hold = 1; hold <= steps; ++hold)
                for (int finish = start; finish <= calls + 1; ++finish) {
                    SCOPED_TRACE("the save held before its step " + std::to_string(hold) +
                                 " from the reader's call " + std::to_string(start) + " to call " +
                                 std::to_string(finish));
                    TakingTurns turns({start, hold, finish}, save);
                    const std::optional<PairBytes> read =
                        openPair("/d/a.kxb", withOldPair(turns)).pair;
                    EXPECT_TRUE(read.has_value()) << "nothing read";
                    if (read) {
                        EXPECT_TRUE(*read == oldPair || *read == newPair) << "a mixed pair";
                        (*read == oldPair ? sawOld : sawNew)++;
                    }
                    turns.finish();
                    EXPECT_EQ(turns.file("/d/a.kxb"), newPair.works);
                    EXPECT_EQ(turns.paths(), (std::vector<std::string>{"/d/a.kxb", "/d/a.kxr"}));
                }
        });
    for (std::thread& r : readers)
        r.join();
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

TEST(LibraryJournal, TextRoundTripCutShortAndDamage) {
    const std::vector<JournalEntry> entries = {
        {"/d/a.kxr", "/d/.a.kxr.1-1-0.bak", "/d/.a.kxr.1-2-0.tmp"},
        {"/e/b.kxb", "", "/e/.b.kxb.1-3-0.tmp"},
    };
    const std::string text = journalText(entries, "/d/a.kxb-journal");
    // Files in the journal's folder are named without it, others in full.
    EXPECT_NE(text.find("file 5 a.kxr\n"), std::string::npos) << text;
    EXPECT_NE(text.find("file 8 /e/b.kxb\n"), std::string::npos) << text;
    std::vector<JournalEntry> back;
    ASSERT_EQ(parseJournal(text, "/x/a.kxb-journal", back),
              JournalParse::Complete); // a copied folder
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].path, "/x/a.kxr");
    EXPECT_EQ(back[0].old, "/x/.a.kxr.1-1-0.bak");
    EXPECT_EQ(back[1].path, "/e/b.kxb");
    EXPECT_EQ(back[1].old, "");
    // Every beginning of a journal is one cut short, also with the unwritten
    // rest of its last block as zero bytes; nothing else is.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        EXPECT_EQ(parseJournal(text.substr(0, cut), "/d/j", back), JournalParse::CutShort) << cut;
        EXPECT_TRUE(back.empty());
        EXPECT_EQ(parseJournal(text.substr(0, cut) + std::string(7, '\0'), "/d/j", back),
                  JournalParse::CutShort)
            << cut;
    }
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"a flipped bit",
         [&] {
             std::string t = text;
             t[25] ^= 1;
             return t;
         }()},
        {"wrong checksum",
         text.substr(0, text.size() - 2) + (text[text.size() - 2] == '0' ? "1\n" : "0\n")},
        {"bytes after the end", text + "x"},
        {"a name relative to the writer's folder",
         journalText({{"sub/a.kxr", "", "sub/.a.kxr.1-2-0.tmp"}}, "/d/a.kxb-journal")},
        {"no new file", journalText({{"/d/a.kxr", "", ""}}, "/d/a.kxb-journal")},
        {"three files", journalText({entries[0], entries[0], entries[0]}, "/d/a.kxb-journal")},
        {"not a journal", "#!/bin/sh\nrm -rf /\n"},
    };
    for (const auto& d : damaged)
        EXPECT_EQ(parseJournal(d.text, "/d/j", back), JournalParse::Damaged) << d.what;
}

// Two savers at once, as threads of one process and as two processes, while
// a reader reads all along: every read and the final pair are one whole pair,
// never a mix and never a read that fails because a save was under way.
TEST_F(LibraryPair, RacingSavesNeverMixAndReadersNeverSeeAMix) {
    const std::string works = path("race.kxb"), shelves = path("race.kxr");
    const Library libs[] = {makeLibrary(300, 6, "eins"), makeLibrary(200, 3, "zwei")};
    const PairBytes pairs[] = {bytesOf(libs[0]), bytesOf(libs[1])};
    ASSERT_TRUE(saveLibraryFiles(libs[0], works, shelves, m_fs).ok);

    const auto whole = [&](const std::optional<PairBytes>& p) {
        return p && (*p == pairs[0] || *p == pairs[1]);
    };
    std::atomic<bool> done{false};
    // Every read that is not one whole pair counts: a mix, and a read that
    // fails or gives up because a save was under way. The first few are told.
    std::atomic<int> reads{0}, notWhole{0};
    std::string phase = "threads";
    std::vector<std::string> told;
    const auto saveOf = [&](const std::string& bytes, std::string PairBytes::*file) {
        for (int i = 0; i < 2; ++i)
            if (bytes == pairs[i].*file)
                return std::to_string(i);
        return std::string("none");
    };
    const auto read = [&] {
        PosixFileSystem own;
        while (!done) {
            const OpenedPair opened = openPair(works, own);
            if (!whole(opened.pair) && ++notWhole <= 5)
                told.push_back(phase + ": " +
                               (opened.pair ? "works of save " +
                                                  saveOf(opened.pair->works, &PairBytes::works) +
                                                  ", shelves of save " +
                                                  saveOf(opened.pair->shelves, &PairBytes::shelves)
                                            : opened.failure + " " + opened.problem));
            ++reads;
        }
    };
    std::thread reader(read);

    // Each saver saves 30 times. A save refused because the other saver or
    // a reader tidying up holds the lock is tried again a moment later:
    // refused ones race nothing, and under load all of a few quick tries can
    // meet one holder. A lock that is never free again fails the saver.
    const auto saveThirtyTimes = [&](int which) {
        PosixFileSystem own;
        int saved = 0;
        for (int refused = 0; saved < 30 && refused < 10000;) {
            const LibrarySaveResult r = saveLibraryFiles(libs[which], works, shelves, own);
            if (!r.ok && !r.locked)
                return false;
            saved += r.ok;
            refused += r.locked;
            if (r.locked)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return saved == 30;
    };
    std::atomic<int> failed{0};
    std::thread a([&] { failed += !saveThirtyTimes(0); }),
        b([&] { failed += !saveThirtyTimes(1); });
    a.join();
    b.join();
    EXPECT_EQ(failed, 0);
    // No thread may run while the savers of other processes are forked: a
    // child could inherit a lock the reader held and wait on it for ever.
    done = true;
    reader.join();

    pid_t children[2];
    for (int which = 0; which < 2; ++which) {
        children[which] = fork();
        ASSERT_GE(children[which], 0);
        if (children[which] == 0)
            _exit(saveThirtyTimes(which) ? 0 : 1);
    }
    done = false;
    phase = "processes";
    std::thread otherProcessesReader(read);
    EXPECT_EQ(waitExit(children[0]), 0);
    EXPECT_EQ(waitExit(children[1]), 0);
    done = true;
    otherProcessesReader.join();
    EXPECT_GT(reads, 5);
    EXPECT_EQ(notWhole, 0) << "of " << reads << " reads: " << ::testing::PrintToString(told);
    EXPECT_TRUE(whole(openPair(works, m_fs).pair));
    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"race.kxb", "race.kxr"}));
}

// A FIFO or a folder in place of either file is refused at once, by the
// reader of a file and by the opener of the pair; a save does not replace it.
TEST_F(LibraryPair, AFifoOrAFolderInPlaceOfAFileIsRefusedAtOnce) {
    const Library lib = makeLibrary(3, 1, "x");
    for (const char* odd : {"odd.kxb", "odd.kxr"}) {
        for (const bool fifo : {true, false}) {
            SCOPED_TRACE(std::string(odd) + (fifo ? " FIFO" : " folder"));
            for (const auto& e : fs::directory_iterator(m_dir))
                fs::remove_all(e.path());
            ASSERT_TRUE(saveLibraryFiles(lib, path("odd.kxb"), path("odd.kxr"), m_fs).ok);
            fs::remove(path(odd));
            if (fifo)
                ASSERT_EQ(mkfifo(path(odd).c_str(), 0644), 0);
            else
                fs::create_directory(path(odd));
            // In a child with an alarm: a read that blocks ends it.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                alarm(10);
                PosixFileSystem own;
                const bool opened = openPair(path("odd.kxb"), own).pair.has_value();
                const LibraryFileRead one = readLibraryFile(
                    path(odd),
                    odd == std::string("odd.kxb") ? CollectionKind::Works : CollectionKind::Shelves,
                    own);
                const bool saved = saveLibraryFiles(lib, path("odd.kxb"), path("odd.kxr"), own).ok;
                _exit(opened ? 1 : one.ok ? 2 : saved ? 3 : 0);
            }
            EXPECT_EQ(waitExit(child), 0)
                << "1: pair opened, 2: file read, 3: saved over it, 142: blocked";
            EXPECT_EQ(fifo ? fs::is_fifo(path(odd)) : fs::is_directory(path(odd)), true);
        }
    }
}

// A lock held by a live process refuses a second taker, who learns the host
// and process; a lock of a process that was killed is taken over. Two takers
// in one process (two windows, two threads) are kept apart as well.
TEST_F(LibraryPair, TheLockOfALiveProcessRefusesTheLockOfADeadOneIsTakenOver) {
    const std::string works = path("lock.kxb");
    int ready[2], hold[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(hold), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PosixFileSystem own;
        LibraryLock lock = LibraryLock::take(works, own);
        const char c = lock.held() ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1)
            _exit(2);
        char wait;
        static_cast<void>(read(hold[0], &wait, 1));
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    LibraryLock second = LibraryLock::take(works, m_fs);
    EXPECT_EQ(second.state(), LibraryLock::State::Busy);
    EXPECT_EQ(second.holder().pid, child);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(second.holder().host, host);
    const LibrarySaveResult save =
        saveLibraryFiles(makeLibrary(1, 1, "x"), works, path("lock.kxr"), m_fs);
    EXPECT_FALSE(save.ok);
    EXPECT_TRUE(save.locked);
    EXPECT_EQ(save.holder.pid, child);
    EXPECT_FALSE(fs::exists(works)) << "a locked library is not written";

    kill(child, SIGKILL);
    EXPECT_EQ(waitExit(child), 128 + SIGKILL);
    EXPECT_TRUE(fs::exists(path("lock.kxb-lock"))) << "a killed holder leaves its file";
    LibraryLock third = LibraryLock::take(works, m_fs);
    EXPECT_TRUE(third.held()) << "taken over";
    EXPECT_EQ(readBytes(path("lock.kxb-lock")),
              std::string(host) + "\n" + std::to_string(getpid()) + "\n");
    EXPECT_EQ(LibraryLock::take(works, m_fs).state(), LibraryLock::State::Busy)
        << "a second taker in the same process";
    EXPECT_TRUE(saveLibraryFiles(makeLibrary(1, 1, "x"), works, path("lock.kxr"), m_fs, &third).ok);
    third.release();
    EXPECT_FALSE(fs::exists(path("lock.kxb-lock"))) << "released: the lock file goes";
    EXPECT_TRUE(LibraryLock::take(works, m_fs).held());
    close(ready[0]);
    close(ready[1]);
    close(hold[0]);
    close(hold[1]);
}

// In a folder where no lock file can be made, the library still opens, and a
// save fails as it would without the lock.
TEST_F(LibraryPair, AReadOnlyFolderOpensWithoutALock) {
    ASSERT_TRUE(saveLibraryFiles(makeLibrary(4, 2, "ro"), path("ro.kxb"), path("ro.kxr"), m_fs).ok);
    // Readable for the child before it starts, but not writable.
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    const int seen = asOtherUser([&] {
        PosixFileSystem own;
        const LibraryLock lock = LibraryLock::take(path("ro.kxb"), own);
        if (lock.state() != LibraryLock::State::Unavailable)
            return 1;
        if (!openPair(path("ro.kxb"), own).pair)
            return 2;
        const LibrarySaveResult r =
            saveLibraryFiles(makeLibrary(1, 1, "x"), path("ro.kxb"), path("ro.kxr"), own);
        return r.ok || r.locked ? 3 : 0;
    });
    EXPECT_EQ(seen, 0) << "1: lock state, 2: not opened, 3: saved or locked";
}

// Temporary and backup files of our naming whose process has ended are
// removed by the next save; those of a live process and every other file stay.
TEST_F(LibraryPair, LeftoversOfDeadWritersGoOtherFilesStay) {
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> ours = {".lib.kxb." + dead + "-1-abc.tmp",
                                           ".lib.kxr." + dead + "-12-0.bak",
                                           ".lib.kxb-journal." + dead + "-3-f.tmp"};
    const std::vector<std::string> others = {".lib.kxb." + live + "-1-abc.tmp",
                                             ".lib.kxb.x-1-abc.tmp",
                                             ".lib.kxb." + dead + "-1-xyz.tmp",
                                             ".other.kxb." + dead + "-1-0.tmp",
                                             "lib.kxb.tmp",
                                             ".lib.kxb." + dead + "-1-0.tmp.keep"};
    for (const auto& n : ours)
        writeBytes(m_dir / n, "x");
    for (const auto& n : others)
        writeBytes(m_dir / n, "x");
    ASSERT_TRUE(
        saveLibraryFiles(makeLibrary(2, 1, "l"), path("lib.kxb"), path("lib.kxr"), m_fs).ok);
    std::vector<std::string> expected = others;
    expected.push_back("lib.kxb");
    expected.push_back("lib.kxr");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(m_dir), expected);
}

TEST(LeftoverNames, OnlyOurOwnPattern) {
    EXPECT_EQ(leftoverOwner(".a.kxb.123-4-5f.tmp", "a.kxb"), 123);
    EXPECT_EQ(leftoverOwner(".a.kxb.123-4-5f.bak", "a.kxb"), 123);
    for (const char* n : {".a.kxb.123-4-5f.tm", "a.kxb.123-4-5f.tmp", ".a.kxb.-4-5f.tmp",
                          ".a.kxb.123-4-.tmp", ".a.kxb.12a-4-5f.tmp", ".a.kxb.123--5f.tmp",
                          ".a.kxbx123-4-5f.tmp", ".b.kxb.123-4-5f.tmp", ".a.kxb.123-4-5g.tmp"})
        EXPECT_FALSE(leftoverOwner(n, "a.kxb")) << n;
    EXPECT_EQ(leftoverOwner(besideName("/d/a.kxb", 99, 7, 0xabc, ".tmp").substr(3), "a.kxb"), 99);
}

// Saving keeps the old files' mode, owner and group (the owner where the
// process may set it: as the superuser).
TEST_F(LibraryPair, SavingKeepsModeOwnerAndGroup) {
    writeBytes(path("own.kxb"), "old");
    writeBytes(path("own.kxr"), "old");
    const bool root = geteuid() == 0;
    for (const char* n : {"own.kxb", "own.kxr"}) {
        ASSERT_EQ(chmod(path(n).c_str(), 0640), 0);
        if (root) {
            ASSERT_EQ(chown(path(n).c_str(), 65534, 65534), 0);
        }
    }
    ASSERT_TRUE(
        saveLibraryFiles(makeLibrary(2, 1, "o"), path("own.kxb"), path("own.kxr"), m_fs).ok);
    for (const char* n : {"own.kxb", "own.kxr"}) {
        struct stat st {};
        ASSERT_EQ(stat(path(n).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << n;
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u) << n;
            EXPECT_EQ(st.st_gid, 65534u) << n;
        }
        EXPECT_NE(readBytes(path(n)), "old");
    }
}

namespace {
// Records the steps that change a folder and the folder flushes, in order.
class TracingFileSystem : public FaultyFileSystem {
public:
    using FaultyFileSystem::FaultyFileSystem;
    bool rename(const std::string& from, const std::string& to) override {
        const bool ok = FaultyFileSystem::rename(from, to);
        trace.push_back(std::string(ok ? "rename " : "failed rename ") + fileNameOf(to));
        return ok;
    }
    bool remove(const std::string& path) override {
        const bool ok = FaultyFileSystem::remove(path);
        trace.push_back("remove " + fileNameOf(path));
        return ok;
    }
    bool syncFolder(const std::string& folder) override {
        const bool ok = FaultyFileSystem::syncFolder(folder);
        trace.push_back("sync");
        return ok;
    }
    std::vector<std::string> trace;
};

// True when every rename and the removal of the journal are followed by a
// folder flush, and the renames are flushed before the journal goes.
bool flushedAfterEachChange(const std::vector<std::string>& trace) {
    bool pending = false;
    for (const std::string& t : trace) {
        const bool journalGoes = t == "remove lib.kxb-journal";
        if (journalGoes && pending)
            return false;
        if (journalGoes || t.rfind("rename ", 0) == 0)
            pending = true;
        if (t == "sync")
            pending = false;
    }
    return !pending;
}
} // namespace

// Every step that changes the folder (the renames, their undo, the journal's
// removal) is flushed, the renames before the journal goes, also when a
// rename fails and is undone.
TEST_F(LibraryPair, EveryChangeOfTheFolderIsFlushed) {
    const Library lib = makeLibrary(20, 2, "f");
    writeBytes(path("lib.kxb"), "old works");
    writeBytes(path("lib.kxr"), "old shelves");
    {
        TracingFileSystem ok(m_fs);
        ASSERT_TRUE(saveLibraryFiles(lib, path("lib.kxb"), path("lib.kxr"), ok).ok);
        EXPECT_TRUE(flushedAfterEachChange(ok.trace)) << ::testing::PrintToString(ok.trace);
    }
    writeBytes(path("lib.kxb"), "old works");
    writeBytes(path("lib.kxr"), "old shelves");
    TracingFileSystem failing(m_fs);
    failing.failAt(Step::Rename, 2); // the works file's rename: the shelves' is undone
    EXPECT_FALSE(saveLibraryFiles(lib, path("lib.kxb"), path("lib.kxr"), failing).ok);
    EXPECT_TRUE(flushedAfterEachChange(failing.trace)) << ::testing::PrintToString(failing.trace);
    const auto undo = std::find(failing.trace.begin(), failing.trace.end(), "rename lib.kxr");
    ASSERT_NE(std::find(undo + 1, failing.trace.end(), "rename lib.kxr"), failing.trace.end())
        << "the shelves file is put back";
    EXPECT_EQ(readBytes(path("lib.kxr")), "old shelves");
    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"lib.kxb", "lib.kxr"}));
}

// Any single step failing, the removals included: both old files, no journal,
// no leftover, the result false.
TEST_F(LibraryPair, AFailureAtAnyStepLeavesTheOldPairAndNoJournal) {
    const Library lib = makeLibrary(40, 2, "n");
    const auto reset = [&] {
        writeBytes(path("lib.kxb"), "old works");
        writeBytes(path("lib.kxr"), "old shelves");
    };
    reset();
    FaultyFileSystem counting(m_fs);
    ASSERT_TRUE(saveLibraryFiles(lib, path("lib.kxb"), path("lib.kxr"), counting).ok);
    int cases = 0;
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename,
                            Step::FolderSync, Step::Remove}) {
        for (int n = 1; n <= counting.count(step); ++n) {
            SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + " call " +
                         std::to_string(n));
            reset();
            FaultyFileSystem faulty(m_fs);
            faulty.failAt(step, n);
            const LibrarySaveResult r =
                saveLibraryFiles(lib, path("lib.kxb"), path("lib.kxr"), faulty);
            if (r.ok) {
                // Only the removal of a file no longer needed may fail unseen.
                // It is ours, a live process's: it stays until we have ended.
                EXPECT_EQ(step, Step::Remove);
                EXPECT_EQ(readBytes(path("lib.kxb")), writeCollection(lib.catalogue.collection()));
                for (const std::string& name : folderNames(m_dir))
                    if (leftoverOwner(name, "lib.kxb")
                            .value_or(leftoverOwner(name, "lib.kxr").value_or(0)) == getpid())
                        fs::remove(m_dir / name);
            } else {
                EXPECT_EQ(readBytes(path("lib.kxb")), "old works");
                EXPECT_EQ(readBytes(path("lib.kxr")), "old shelves");
            }
            EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"lib.kxb", "lib.kxr"}));
            ++cases;
        }
    }
    EXPECT_GT(cases, 10);
}
