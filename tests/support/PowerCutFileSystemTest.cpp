// The power-cut model itself: which disks a cut at each moment can leave.
#include "tests/support/PowerCutFileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace katalox {
namespace {

// What the disks hold at `path`: the bytes, or "-" where the name is not there.
std::set<std::string> seenAt(const std::vector<DiskImage>& states, const std::string& path) {
    std::set<std::string> seen;
    for (const DiskImage& d : states)
        seen.insert(d.bytesAt(path).value_or("-"));
    return seen;
}

// Creates `path` and writes "abcdef"; flushes the bytes when asked.
void write(PowerCutFileSystem& fs, const std::string& path, bool sync) {
    auto out = fs.createNew(path);
    ASSERT_TRUE(out);
    ASSERT_TRUE(out->write("abcdef"));
    if (sync) {
        ASSERT_TRUE(out->sync());
    }
    ASSERT_TRUE(out->close());
}

void replace(PowerCutFileSystem& fs, bool syncFolder) {
    fs.setFile("/d/f", "old");
    write(fs, "/d/t", true);
    ASSERT_TRUE(fs.syncFolder("/d"));
    ASSERT_TRUE(fs.rename("/d/t", "/d/f"));
    if (syncFolder) {
        ASSERT_TRUE(fs.syncFolder("/d"));
    }
}

struct Case {
    const char* name;
    std::function<void(PowerCutFileSystem&)> steps;
    std::set<std::string> atLastMoment; // what "/d/f" may hold after a cut then
    std::string seenNow;                // what the running program sees there
};

// Bytes reach the disk only through the file's sync, and a name only through
// the sync of its own folder; unflushed bytes may also be cut short.
TEST(PowerCutFileSystem, FlushesDecideWhatACutKeeps) {
    const std::vector<Case> cases = {
        {"written",
         [](auto& fs) { write(fs, "/d/f", false); },
         {"-", "", "a", "abc", "abcdef"},
         "abcdef"},
        {"bytes flushed", [](auto& fs) { write(fs, "/d/f", true); }, {"-", "abcdef"}, "abcdef"},
        {"name flushed",
         [](auto& fs) {
             write(fs, "/d/f", false);
             ASSERT_TRUE(fs.syncFolder("/d"));
         },
         {"", "a", "abc", "abcdef"},
         "abcdef"},
        {"both flushed",
         [](auto& fs) {
             write(fs, "/d/f", true);
             ASSERT_TRUE(fs.syncFolder("/d"));
         },
         {"abcdef"},
         "abcdef"},
        {"another folder flushed",
         [](auto& fs) {
             write(fs, "/d/f", true);
             ASSERT_TRUE(fs.syncFolder("/e"));
         },
         {"-", "abcdef"},
         "abcdef"},
        {"renamed over an old file",
         [](auto& fs) { replace(fs, false); },
         {"old", "abcdef"},
         "abcdef"},
        {"renamed and flushed", [](auto& fs) { replace(fs, true); }, {"abcdef"}, "abcdef"},
        {"removed",
         [](auto& fs) {
             fs.setFile("/d/f", "old");
             ASSERT_TRUE(fs.remove("/d/f"));
         },
         {"old", "-"},
         "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerCutFileSystem fs;
        c.steps(fs);
        ASSERT_EQ(fs.moments(), fs.record().size() + 1);
        EXPECT_EQ(seenAt(fs.statesAt(fs.moments() - 1), "/d/f"), c.atLastMoment);
        // Before the first step the disk is as it was.
        const auto before = fs.statesAt(0);
        EXPECT_EQ(seenAt(before, "/d/f").size(), 1u);
        // The running program sees every step at once.
        EXPECT_EQ(fs.file("/d/f").value_or("-"), c.seenNow);
    }
}

// Renaming one name of a file onto another of its names does nothing (POSIX):
// both stay, and nothing is recorded.
TEST(PowerCutFileSystem, ARenameBetweenTwoNamesOfOneFileDoesNothing) {
    PowerCutFileSystem fs;
    fs.setFile("/d/f", "old");
    std::string second;
    ASSERT_TRUE(fs.linkBeside("/d/f", second));
    ASSERT_TRUE(fs.rename(second, "/d/f"));
    EXPECT_EQ(fs.record(), (std::vector<std::string>{"link /d/f " + second}));
    EXPECT_EQ(fs.file(second), "old");
    EXPECT_EQ(fs.stamp(second)->inode, fs.stamp("/d/f")->inode);
}

// A disk left by a cut is all on the disk for the next program, whose
// process id tells the files of the dead one.
TEST(PowerCutFileSystem, TheNextProgramStartsFromTheDiskLeft) {
    PowerCutFileSystem fs({}, 7);
    write(fs, "/d/f", true);
    ASSERT_TRUE(fs.syncFolder("/d"));
    std::unique_ptr<FileLock> lock, second;
    std::string holder;
    ASSERT_EQ(fs.tryLock("/d/f-lock", lock, holder), LockResult::Taken);
    EXPECT_EQ(fs.tryLock("/d/f-lock", second, holder), LockResult::Busy);
    EXPECT_EQ(holder, "powercut\n7\n");
    const std::vector<DiskImage> states = fs.statesAt(fs.moments() - 1);
    ASSERT_EQ(states.size(), 1u);
    PowerCutFileSystem next(states[0], 8);
    EXPECT_EQ(next.file("/d/f"), "abcdef");
    EXPECT_EQ(next.statesAt(0).size(), 1u);
    // The lock died with the program that held it.
    std::unique_ptr<FileLock> nextLock;
    EXPECT_EQ(next.tryLock("/d/f-lock", nextLock, holder), LockResult::Taken);
    EXPECT_TRUE(next.processAlive(8));
    EXPECT_FALSE(next.processAlive(7));
}

// Too many unflushed changes for all their subsets: a bounded sample that
// holds every prefix and every set with one change dropped.
TEST(PowerCutFileSystem, ManyUnflushedChangesGiveABoundedSample) {
    PowerCutFileSystem fs;
    constexpr int kChanges = 12;
    for (int i = 0; i < kChanges; ++i)
        ASSERT_TRUE(fs.createNew("/d/" + std::to_string(i + 10)));
    PowerCutBounds bounds;
    bounds.maxSubsets = 64;
    const std::vector<DiskImage> states = fs.statesAt(kChanges, bounds);
    EXPECT_EQ(states.size(), 64u);
    std::set<std::set<int>> kept;
    for (const DiskImage& d : states) {
        std::set<int> names;
        for (const auto& [path, file] : d.names)
            names.insert(std::stoi(path.substr(3)) - 10);
        kept.insert(names);
    }
    EXPECT_EQ(kept.size(), states.size());
    std::set<int> prefix;
    for (int i = 0; i <= kChanges; ++i) {
        EXPECT_TRUE(kept.count(prefix)) << "prefix " << i;
        prefix.insert(i);
    }
    for (int i = 0; i < kChanges; ++i) {
        std::set<int> dropped;
        for (int k = 0; k < kChanges; ++k)
            if (k != i)
                dropped.insert(k);
        EXPECT_TRUE(kept.count(dropped)) << "dropped " << i;
    }
    // Few enough changes: every subset.
    EXPECT_EQ(fs.statesAt(6, bounds).size(), 64u);
}

} // namespace
} // namespace katalox
