/*
 * Tests the reading and saving of a library's two files, the works file and the shelves file,
 * through the program's own functions. The fixture gives each test a fresh temporary folder and a
 * PosixFileSystem. MemoryFileSystem and FaultyFileSystem stand in for it where a test needs files
 * without a disk, or a failure at a chosen step. FaultyFileSystem counts each kind of step, so a
 * clean counting save tells the later loops how many calls of each step there are to fail. The
 * checks cover exact bytes, round trips, load refusals, large reads, all-or-nothing saves,
 * permissions, links and naming of the shelves file.
 */
#include "storage/LibraryFiles.h"
#include "core/Signatur.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FilledLibrary.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/PairTestSupport.h"

#include "tests/support/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace katalox;
namespace fs = std::filesystem;

namespace {

using katalox::testing::hexBytes;
// A short alias, so that expected file contents can be written as spaced hex byte text.
const auto& hex = hexBytes;

using katalox::testing::folderNames;
using katalox::testing::readBytes;
using katalox::testing::writeBytes;

// Inserts a new work through the program's own path.
void insertWork(Library& lib, std::string_view autoren, std::string_view titel,
                std::string_view shelf) {
    WorkRecord r;
    // The record is cleared before any field is set, so fields left unset are in a known state.
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, titel);
    // Fails the test if no signature can be given for that shelf name among the library's shelves.
    // Being an ASSERT in a void helper, it returns early and the work is not stored.
    ASSERT_TRUE(assignSignatur(r, shelf, lib.shelves).has_value());
    // Marks the next store as a new work, which is how the program inserts rather than changes a
    // work.
    lib.catalogue.markNewWork();
    ASSERT_EQ(lib.catalogue.storeWork(r), Status::Ok);
}

// Works on the two shelves by turns, each inserted as a new work.
Library sampleLibrary(int works) {
    // The literal is split because a hex escape takes every hex digit that follows it. Without the
    // split, the 'c' of the next part would be read into the escape.
    const std::string sachbuecher = "Sachb\xFC"
                                    "cher";
    katalox::testing::WorkTable table{{WorkField::Autoren, katalox::testing::WorkColumn::shelf()},
                                      {},
                                      {{WorkField::Titel, "Titel"}}};
    // Odd rows go to Romane and even rows to the other shelf, so 16 rows give 8 works on each.
    for (int i = 0; i < works; ++i)
        table.rows.push_back({"M\xFCller " + std::to_string(i), i % 2 ? "Romane" : sachbuecher});
    Library lib;
    // Uses EXPECT rather than ASSERT because this helper returns a Library, and ASSERT needs a
    // void function.
    EXPECT_TRUE(katalox::testing::fillLibrary(
        lib, {makeShelf("Romane", "RO"), makeShelf(sachbuecher, "SB")}, table));
    return lib;
}

class LibraryFilesTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return m_tmp.file(name); }

    katalox::testing::TempDir m_tmp{"katalox-files"};
    // Depends on m_tmp being declared first, because members are set up in declaration order.
    fs::path m_dir = m_tmp.path();
    PosixFileSystem m_fs;
};

} // namespace

// Both files of an empty library share one layout. E8 03 is the type number 1000 that the load
// checks, and the next pair is the entry count, here zero.
TEST_F(LibraryFilesTest, ANewEmptyLibraryGivesTwoNineByteFiles) {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    ASSERT_TRUE(saveLibraryFiles(lib, path("BUECHER.KXB"), path("BUECHER.KXR"), m_fs));
    EXPECT_EQ(readBytes(m_dir / "BUECHER.KXB"), hex("E8 03 00 00 0A 00 05 00 00"));
    EXPECT_EQ(readBytes(m_dir / "BUECHER.KXR"), hex("E8 03 00 00 0A 00 05 00 00"));
    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"BUECHER.KXB", "BUECHER.KXR"}));
}

TEST_F(LibraryFilesTest, WorkedExamplesThroughTheProgramsOwnPath) {
    Library lib;
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    EXPECT_EQ(lib.shelves.insertShelf(makeShelf("Romane", "RO")), Status::Ok);
    ASSERT_TRUE(saveLibraryFiles(lib, path("A.KXB"), path("A.KXR"), m_fs));
    const std::string example2 =
        hex("E8 03 01 00 0A 00 05 00 0B 00 52 6F 6D 61 6E 65 08 52 4F 08 30 00");
    EXPECT_EQ(readBytes(m_dir / "A.KXR"), example2);
    EXPECT_EQ(readBytes(m_dir / "A.KXB"), hex("E8 03 00 00 0A 00 05 00 00"));

    insertWork(lib, "A", "B", "Romane");
    // Saves over the files written just above, so this also checks that existing library files are
    // replaced.
    ASSERT_TRUE(saveLibraryFiles(lib, path("A.KXB"), path("A.KXR"), m_fs));
    EXPECT_EQ(readBytes(m_dir / "A.KXB"), hex("E8 03 01 00 0A 00 05 00 13 00 41 08 42 08 08 08 08 "
                                              "08 08 08 08 08 08 08 08 52 4F 2D 31 00"));
    std::string afterInsert = example2;
    // Byte 20 is the 0x30 after the shelf code. It turns into '1' once one work has been inserted
    // on that shelf, and the other bytes stay as they were.
    afterInsert[20] = '1';
    EXPECT_EQ(readBytes(m_dir / "A.KXR"), afterInsert);
}

TEST_F(LibraryFilesTest, RoundTripKeepsEntriesCapacityAndGrowth) {
    Library lib = sampleLibrary(16);
    ASSERT_TRUE(saveLibraryFiles(lib, path("k.kxb"), path("k.kxr"), m_fs));
    const std::string works = readBytes(m_dir / "k.kxb");
    // Bytes 2 and 3 hold the entry count and bytes 4 and 5 the capacity, both little-endian: 16
    // works and room for 20.
    EXPECT_EQ(works.substr(2, 4), hex("10 00 14 00")); // 16 works, capacity 20

    Library back;
    ASSERT_TRUE(loadCatalogue(back.catalogue, path("k.kxb"), m_fs).ok);
    ASSERT_TRUE(loadShelves(back.shelves, path("k.kxr"), m_fs).ok);
    // A freshly loaded catalogue has no current position, and reports -1 for it.
    EXPECT_EQ(back.catalogue.cataloguePosition().position, -1);
    const PackedCollection& a = *lib.catalogue.collection();
    const PackedCollection& b = *back.catalogue.collection();
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.end()),
              std::vector<std::string>(b.begin(), b.end()));
    EXPECT_EQ(b.capacity(), 20);
    EXPECT_EQ(b.growth(), 5);
    EXPECT_EQ(back.shelves.takeShelfCode("Romane").number, 8);

    ASSERT_TRUE(saveLibraryFiles(back, path("k2.kxb"), path("k2.kxr"), m_fs));
    // Saving what was loaded must give the same bytes again, so capacity and growth survive a full
    // round trip.
    EXPECT_EQ(readBytes(m_dir / "k2.kxb"), works);
    EXPECT_EQ(readBytes(m_dir / "k2.kxr"), readBytes(m_dir / "k.kxr"));
}

TEST_F(LibraryFilesTest, LoadResults) {
    writeBytes(m_dir / "zero.kxb", hex("00 00"));
    writeBytes(m_dir / "wrong.kxb", hex("E9 03 00 00 0A 00 05 00 00"));
    writeBytes(m_dir / "short.kxb", hex("E8 03 02 00 0A 00 05 00 01 00 41"));
    writeBytes(m_dir / "empty.kxb", hex("E8 03 00 00 0A 00 05 00 00"));
    // A folder with a library file's name, to check that it is refused as "cannot be opened" like
    // a missing file.
    fs::create_directory(m_dir / "folder.kxb");
    struct Case {
        const char* name;
        bool ok;
        bool catalogue;
        // A works entry needs 14 fields and a shelves entry 3. short.kxb claims two entries, but
        // its first has only one field.
        const char* worksReason; // why the file is refused, as works and as shelves file
        const char* shelvesReason;
    };
    const Case cases[] = {
        {"missing.kxb", false, false, "cannot be opened", "cannot be opened"},
        {"zero.kxb", true, false, "", ""},
        {"wrong.kxb", false, false, "not a library file (type number 1001, not 1000)",
         "not a library file (type number 1001, not 1000)"},
        {"short.kxb", false, false, "entry 1: 1 fields instead of 14",
         "entry 1: 1 fields instead of 3"},
        {"empty.kxb", true, true, "", ""},
        {"folder.kxb", false, false, "cannot be opened", "cannot be opened"},
    };
    for (const Case& c : cases) {
        Catalogue cat;
        // Each load starts over an existing collection. exists() afterwards then shows that both a
        // failed load and a "no collection" file leave none, not the old one.
        cat.newCatalogue();
        cat.markNewWork();
        const LoadResult works = loadCatalogue(cat, path(c.name), m_fs);
        EXPECT_EQ(works.ok, c.ok) << c.name;
        EXPECT_EQ(works.reason, c.worksReason) << c.name;
        EXPECT_EQ(cat.exists(), c.catalogue) << c.name;
        ShelfList shelves;
        shelves.newShelfList();
        const LoadResult read = loadShelves(shelves, path(c.name), m_fs);
        EXPECT_EQ(read.ok, c.ok) << c.name;
        EXPECT_EQ(read.reason, c.shelvesReason) << c.name;
        EXPECT_EQ(shelves.exists(), c.catalogue) << c.name;
    }
}

TEST_F(LibraryFilesTest, AFileLargerThanAnyLibraryFileIsNotRead) {
    MemoryFileSystem mem;
    // Built in memory one byte past the limit, so the size alone decides the refusal, before any
    // parsing.
    mem.setFile("big.kxr", std::string(maxFileSize(CollectionKind::Shelves) + 1, '\0'));
    const LibraryFileRead read = readLibraryFile("big.kxr", CollectionKind::Shelves, mem);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.reason, "larger than any shelves file (" +
                               std::to_string(maxFileSize(CollectionKind::Shelves)) + " bytes)");
}

// Large files are read into buffers of their own kind (mapped, whole huge
// pages from a boundary on); every size around the limits between the kinds
// must come back byte for byte and stay readable after the file system is gone.
TEST_F(LibraryFilesTest, AFileOfAnySizeIsReadByteForByte) {
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;
    // A fixed seed, so that a failing size can be reproduced with the same bytes.
    std::mt19937 rng(5);
    std::vector<FileBytes> kept;
    std::vector<std::string> expected;
    // The sizes lie on and around 256 KiB, 1 MiB and 2 MiB, plus 0, 1 and one odd size of over 9
    // MiB. All of them stay under the 10 MiB limit passed to readFile.
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, 256 * kKiB - 1, 256 * kKiB, kMiB - 1, kMiB, 2 * kMiB - 1,
          2 * kMiB, 2 * kMiB + 1, 9 * kMiB + 12345}) {
        std::string bytes(size, '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng());
        const std::string name = "F" + std::to_string(size);
        writeBytes(m_dir / name, bytes);
        // A new file system for each read, destroyed at the end of the iteration, so the later
        // loop reads buffers that outlived it.
        PosixFileSystem fs;
        FileBytes read;
        ASSERT_EQ(fs.readFile(path(name), 10 * kMiB, read), FileSystem::ReadResult::Ok) << size;
        EXPECT_EQ(read.size, size);
        kept.push_back(read);
        expected.push_back(std::move(bytes));
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(kept[i].view() == expected[i]) << "file " << i;
}

TEST_F(LibraryFilesTest, ReleasedCollectionsAreSavedAsNoneAndReadBackAsNone) {
    Library lib = sampleLibrary(3);
    lib.catalogue.releaseCatalogue();
    lib.shelves.releaseShelfList();
    // With nothing to write each file records "no collection" and reads back as none.
    ASSERT_TRUE(saveLibraryFiles(lib, path("none.kxb"), path("none.kxr"), m_fs).ok);
    // A released collection is written as just the two zero bytes that mark "no collection".
    EXPECT_EQ(readBytes(m_dir / "none.kxb"), hex("00 00"));
    EXPECT_EQ(readBytes(m_dir / "none.kxr"), hex("00 00"));
    Library back;
    back.catalogue.newCatalogue();
    back.shelves.newShelfList();
    EXPECT_TRUE(loadCatalogue(back.catalogue, path("none.kxb"), m_fs).ok);
    EXPECT_TRUE(loadShelves(back.shelves, path("none.kxr"), m_fs).ok);
    EXPECT_FALSE(back.catalogue.exists());
    EXPECT_FALSE(back.shelves.exists());
}

TEST_F(LibraryFilesTest, UnwritablePlacesReportFalseAndTouchNothing) {
    Library lib = sampleLibrary(2);
    // A missing folder must fail without creating it.
    EXPECT_FALSE(saveLibraryFiles(lib, path("missing/a.kxb"), path("missing/a.kxr"), m_fs).ok);
    fs::create_directory(m_dir / "taken.kxb");
    const auto result = saveLibraryFiles(lib, path("taken.kxb"), path("taken.kxr"), m_fs);
    EXPECT_TRUE(fs::is_directory(m_dir / "taken.kxb"));
    EXPECT_FALSE(result.ok);
    // The works file is named as the failure. folderNames shows that no shelves file and no
    // temporary file were left, even though the shelves file is otherwise replaced first.
    EXPECT_EQ(result.failed, LibraryFile::Works);
    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"taken.kxb"}));
}

TEST_F(LibraryFilesTest, TheSamePathForBothFilesIsRefused) {
    Library lib = sampleLibrary(2);
    writeBytes(m_dir / "x.kxr", "old");
    // The same path for both files is refused before anything is written, so the file keeps "old".
    EXPECT_FALSE(saveLibraryFiles(lib, path("x.kxr"), path("x.kxr"), m_fs).ok);
    EXPECT_EQ(readBytes(m_dir / "x.kxr"), "old");
}

// A library file that refuses to be opened for writing is left as it is,
// even in a folder where new files can be made: the save reports false.
TEST_F(LibraryFilesTest, AWriteProtectedOldFileIsNotReplaced) {
    Library lib = sampleLibrary(2);
    // The folder is open to every user so that new files can be made in it. The refusal can then
    // come only from the protected file.
    ASSERT_EQ(chmod(m_dir.c_str(), 0777), 0);
    for (const char* protectedName : {"w.kxb", "w.kxr"}) {
        writeBytes(m_dir / "w.kxb", "old works");
        writeBytes(m_dir / "w.kxr", "old shelves");
        // Each pass protects a different one of the two files and expects both files and the
        // folder listing unchanged.
        ASSERT_EQ(chmod(path(protectedName).c_str(), 0444), 0);
        const int seen = katalox::testing::asOtherUser(
            [&] { return saveLibraryFiles(lib, path("w.kxb"), path("w.kxr"), m_fs).ok ? 1 : 0; });
        EXPECT_EQ(seen, 0) << protectedName << " (1: saved)";
        EXPECT_EQ(readBytes(m_dir / "w.kxb"), "old works") << protectedName;
        EXPECT_EQ(readBytes(m_dir / "w.kxr"), "old shelves") << protectedName;
        EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"w.kxb", "w.kxr"}))
            << protectedName;
        // Write permission is given back so the next pass can rewrite both files.
        ASSERT_EQ(chmod(path(protectedName).c_str(), 0644), 0);
    }
}

// A library file reached through a symbolic link is saved where the link
// leads; the link stays.
TEST_F(LibraryFilesTest, SavingThroughSymbolicLinksWritesTheFilesTheyLeadTo) {
    Library lib = sampleLibrary(3);
    fs::create_directory(m_dir / "daten");
    const auto reset = [&] {
        writeBytes(m_dir / "daten" / "lib.kxb", "old works");
        writeBytes(m_dir / "daten" / "lib.kxr", "old shelves");
    };
    reset();
    fs::create_symlink(m_dir / "daten" / "lib.kxb", m_dir / "link.kxb");
    // A relative link is resolved from the link's own folder, so it leads to daten/lib.kxr.
    fs::create_symlink("daten/lib.kxr", m_dir / "link.kxr"); // a relative link

    FaultyFileSystem faulty(m_fs);
    // The second rename fails after the first one has already gone through. Both targets must
    // still hold their old bytes.
    faulty.failAt(FaultyFileSystem::Step::Rename, 2);
    EXPECT_FALSE(saveLibraryFiles(lib, path("link.kxb"), path("link.kxr"), faulty).ok);
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxb"), "old works");
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxr"), "old shelves");

    ASSERT_TRUE(saveLibraryFiles(lib, path("link.kxb"), path("link.kxr"), m_fs).ok);
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.kxb"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.kxr"));
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxb"), writeCollection(lib.catalogue.collection()));
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxr"), writeCollection(lib.shelves.collection()));
    // Neither the folder of the targets nor the folder of the links may keep a temporary file.
    EXPECT_EQ(folderNames(m_dir / "daten"), (std::vector<std::string>{"lib.kxb", "lib.kxr"}));
    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"daten", "link.kxb", "link.kxr"}));

    // One file through a link, the other by its own name.
    reset();
    ASSERT_TRUE(saveLibraryFiles(lib, path("link.kxb"), path("plain.kxr"), m_fs).ok);
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.kxb"));
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxb"), writeCollection(lib.catalogue.collection()));
    EXPECT_EQ(readBytes(m_dir / "plain.kxr"), writeCollection(lib.shelves.collection()));
    // Only the linked works file changes. The other file in daten is not reached by plain.kxr and
    // keeps its bytes.
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxr"), "old shelves");

    // Two names of one file: the works file would be lost.
    reset();
    // same.kxr leads to the works file, so writing it as the shelves file would overwrite the
    // works. The save is refused.
    fs::create_symlink("daten/lib.kxb", m_dir / "same.kxr");
    EXPECT_FALSE(saveLibraryFiles(lib, path("link.kxb"), path("same.kxr"), m_fs).ok);
    EXPECT_EQ(readBytes(m_dir / "daten" / "lib.kxb"), "old works");
}

TEST(LibrarySave, TheWriteProtectedFileIsNamedAndNothingIsLeftBehind) {
    Library lib = sampleLibrary(3);
    for (LibraryFile which : {LibraryFile::Works, LibraryFile::Shelves}) {
        MemoryFileSystem mem;
        mem.setFile("/d/a.kxb", "old works");
        mem.setFile("/d/a.kxr", "old shelves");
        // Each pass protects one file, and result.failed must name that one.
        mem.setWriteProtected(which == LibraryFile::Works ? "/d/a.kxb" : "/d/a.kxr");
        const LibrarySaveResult result = saveLibraryFiles(lib, "/d/a.kxb", "/d/a.kxr", mem);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failed, which);
        EXPECT_EQ(mem.file("/d/a.kxb"), "old works");
        EXPECT_EQ(mem.file("/d/a.kxr"), "old shelves");
        // No temporary or backup path may remain in the memory file system after the failed save.
        EXPECT_EQ(mem.paths(), (std::vector<std::string>{"/d/a.kxb", "/d/a.kxr"}));
        // A new name beside it is free to take.
        EXPECT_TRUE(saveLibraryFiles(lib, "/d/b.kxb", "/d/b.kxr", mem).ok);
    }
}

TEST_F(LibraryFilesTest, ANewFileKeepsTheOldFilesPermissions) {
    Library lib = sampleLibrary(2);
    writeBytes(m_dir / "p.kxb", "old");
    writeBytes(m_dir / "p.kxr", "old");
    ASSERT_EQ(chmod(path("p.kxb").c_str(), 0640), 0);
    // Two different modes, so that a swapped or default mode would show.
    ASSERT_EQ(chmod(path("p.kxr").c_str(), 0604), 0);
    ASSERT_TRUE(saveLibraryFiles(lib, path("p.kxb"), path("p.kxr"), m_fs).ok);
    struct stat st {};
    ASSERT_EQ(stat(path("p.kxb").c_str(), &st), 0);
    // The replacing file carries the old file's permission bits, not those a new file would get.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(stat(path("p.kxr").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

// Every step of a save made to fail, one at a time: both old files keep their
// bytes, no temporary file stays, the result is false.
TEST_F(LibraryFilesTest, AFailureAtAnyStepOfAPairSaveLeavesBothOldFiles) {
    using Step = FaultyFileSystem::Step;
    Library lib = sampleLibrary(40);
    const std::string works = path("lib.kxb"), shelves = path("lib.kxr");
    const std::string oldWorks = "old works bytes", oldShelves = "old shelves bytes";
    // A big catalogue so the works file takes several writes.
    for (int i = 0; i < 700; ++i)
        insertWork(lib, std::string(60, 'W') + std::to_string(i), std::string(60, 'T'), "Romane");

    // Once over existing files and once to names with no file yet. In the second case a failed
    // save must leave the folder empty.
    for (bool oldFilesExist : {true, false}) {
        const auto reset = [&] {
            fs::remove(m_dir / "lib.kxb");
            fs::remove(m_dir / "lib.kxr");
            if (oldFilesExist) {
                writeBytes(works, oldWorks);
                writeBytes(shelves, oldShelves);
            }
        };
        reset();
        // A FaultyFileSystem with no failure set only counts. Its counts bound the loops below, so
        // that each call of each step is made to fail once.
        FaultyFileSystem counting(m_fs);
        ASSERT_TRUE(saveLibraryFiles(lib, works, shelves, counting));
        const std::string newWorks = readBytes(works), newShelves = readBytes(shelves);
        ASSERT_GT(counting.count(Step::Write), 2);

        int failures = 0;
        for (Step step :
             {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename, Step::FolderSync}) {
            for (int n = 1; n <= counting.count(step); ++n) {
                reset();
                FaultyFileSystem faulty(m_fs);
                faulty.failAt(step, n);
                const auto result = saveLibraryFiles(lib, works, shelves, faulty);
                const std::string what = "step " + std::to_string(static_cast<int>(step)) +
                                         " call " + std::to_string(n) +
                                         (oldFilesExist ? " over old files" : " new files");
                EXPECT_FALSE(result.ok) << what;
                // A failed save must say which file failed, never None.
                EXPECT_NE(result.failed, LibraryFile::None) << what;
                if (oldFilesExist) {
                    EXPECT_EQ(readBytes(works), oldWorks) << what;
                    EXPECT_EQ(readBytes(shelves), oldShelves) << what;
                    EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"lib.kxb", "lib.kxr"}))
                        << what;
                } else {
                    EXPECT_TRUE(folderNames(m_dir).empty()) << what;
                }
                ++failures;
            }
        }
        // Guards against counts so low that the loops above would test almost nothing.
        EXPECT_GT(failures, 10);

        // Hard links not possible: the old files are kept by copies instead.
        for (int n = 1; n <= counting.count(Step::Link); ++n) {
            reset();
            FaultyFileSystem noLinks(m_fs);
            noLinks.failAt(Step::Link, n);
            // A failing hard link is not a failure of the save: the old files are kept as copies
            // instead, and the new bytes arrive.
            EXPECT_TRUE(saveLibraryFiles(lib, works, shelves, noLinks).ok);
            EXPECT_EQ(readBytes(works), newWorks);
            EXPECT_EQ(readBytes(shelves), newShelves);
            EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"lib.kxb", "lib.kxr"}));

            reset();
            FaultyFileSystem copies(m_fs);
            // Both links fail, so both old files exist only as copies. The failed works rename
            // must then bring both back from them.
            copies.failAt(Step::Link, 1);
            copies.failAt(Step::Link, 2);
            copies.failAt(Step::Rename, 2); // the works file's rename
            EXPECT_FALSE(saveLibraryFiles(lib, works, shelves, copies).ok);
            EXPECT_EQ(readBytes(works), oldWorks);
            EXPECT_EQ(readBytes(shelves), oldShelves);
            EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"lib.kxb", "lib.kxr"}));
        }
    }
}

TEST_F(LibraryFilesTest, TheShelvesFileIsReplacedFirst) {
    Library lib = sampleLibrary(2);
    writeBytes(path("o.kxb"), "old works");
    writeBytes(path("o.kxr"), "old shelves");
    FaultyFileSystem faulty(m_fs);
    // Let the first rename through, then stop before the second by failing it;
    // between the two, only the shelves file is new. Check by a rename counter.
    faulty.failAt(FaultyFileSystem::Step::Rename, 2);
    const auto result = saveLibraryFiles(lib, path("o.kxb"), path("o.kxr"), faulty);
    EXPECT_FALSE(result.ok);
    // The failure is on the works file, even though it is the shelves file that had already been
    // replaced.
    EXPECT_EQ(result.failed, LibraryFile::Works);
    EXPECT_EQ(readBytes(path("o.kxr")), "old shelves"); // put back
}

// A works file whose shelves file is missing: a failure at any step leaves it
// as it was and makes no shelves file.
TEST_F(LibraryFilesTest, AFailureAtAnyStepLeavesALoneOldFileAsItWas) {
    using Step = FaultyFileSystem::Step;
    Library lib = sampleLibrary(5);
    const std::string works = path("one.kxb"), shelves = path("one.kxr");
    writeBytes(works, "old");
    FaultyFileSystem counting(m_fs);
    ASSERT_TRUE(saveLibraryFiles(lib, works, shelves, counting).ok);
    // Removing the shelves file that the counting save made leaves the works file alone for each
    // run below.
    fs::remove(shelves);
    for (Step step :
         {Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename, Step::FolderSync}) {
        ASSERT_GT(counting.count(step), 0);
        for (int n = 1; n <= counting.count(step); ++n) {
            // Only the works file is reset. The shelves file stays absent, and a failed save must
            // not create it.
            writeBytes(works, "old");
            FaultyFileSystem faulty(m_fs);
            faulty.failAt(step, n);
            EXPECT_FALSE(saveLibraryFiles(lib, works, shelves, faulty).ok) << n;
            EXPECT_EQ(readBytes(works), "old");
            EXPECT_EQ(folderNames(m_dir), (std::vector<std::string>{"one.kxb"}));
        }
    }
}

TEST(ShelvesFileName, KeepsFolderAndBaseAndFollowsTheExtensionsCase) {
    struct Case {
        const char* works;
        const char* shelves;
    };
    // The extension becomes kxr in lower case only when it has letters and all of them are lower
    // case, otherwise KXR. A name with no extension gets .KXR appended. A dot in a folder name, or
    // a name's leading dot, is not taken as an extension.
    const Case cases[] = {
        {"kunst.kxb", "kunst.kxr"},
        {"KUNST.KXB", "KUNST.KXR"},
        {"Kunst.Kxb", "Kunst.KXR"},
        {"/home/anna/Daten/kunst.kxb", "/home/anna/Daten/kunst.kxr"},
        {"/home/anna/Daten.alt/kunst", "/home/anna/Daten.alt/kunst.KXR"},
        {"kunst.dat", "kunst.kxr"},
        {"kunst.123", "kunst.KXR"},
        {"kunst.", "kunst.KXR"},
        {"/x/.versteckt", "/x/.versteckt.KXR"},
        {"a.b.kxb", "a.b.kxr"},
        {"BUECHER.KXB", "BUECHER.KXR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shelvesFileNameFor(c.works), c.shelves) << c.works;
    // No length limit: a long path is never cut.
    const std::string longPath = "/" + std::string(200, 'd') + "/" + std::string(100, 'n') + ".kxb";
    // Only the last three characters change, with "kxb" becoming "kxr" in a path of more than 300
    // characters.
    EXPECT_EQ(shelvesFileNameFor(longPath), longPath.substr(0, longPath.size() - 3) + "kxr");
}

TEST(ShelvesFileName, OpeningFallsBackToANameThatDiffersInCase) {
    MemoryFileSystem mem;
    mem.setFile("/d/kunst.kxb", "");
    EXPECT_EQ(locateShelvesFile("/d/kunst.kxb", mem), "/d/kunst.kxr"); // none there
    mem.setFile("/d/KUNST.KXR", "");
    mem.setFile("/e/kunst.kxr", "");
    // A name that differs only in case is found in the works file's own folder. The same name in
    // another folder (/e) is not taken.
    EXPECT_EQ(locateShelvesFile("/d/kunst.kxb", mem), "/d/KUNST.KXR");
    mem.setFile("/d/kunst.kxr", "");
    EXPECT_EQ(locateShelvesFile("/d/kunst.kxb", mem), "/d/kunst.kxr"); // the exact name first
    mem.setFile("Kunst.kXr", "");
    // A works name with no folder is looked up in the current folder, and the found name is
    // returned with its own case.
    EXPECT_EQ(locateShelvesFile("KUNST.KXB", mem), "Kunst.kXr"); // current folder
}
