/*
 * Tests Catalogue through its status codes: no catalogue gives NoLibrary, an empty one
 * LibraryEmpty, and browsing against either end StartOfLibrary or EndOfLibrary while the nearest
 * work is still read. Works are kept sorted by Autoren; a store inserts under the new-work flag
 * and otherwise replaces the current work, whose position follows it to its sorted place. Works
 * equal but for case are discarded, and a full catalogue refuses every store. Random edits then
 * compare the call-number index with a plain scan of all works, also after the works are swapped
 * for copies or for works rebuilt through the file format.
 */
#include "core/Catalogue.h"
#include "core/TextCompare.h"
#include "storage/CollectionFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

using namespace katalox;

namespace {

// Only the three fields the tests sort and search by are set; every other field stays as clear()
// leaves it.
WorkRecord work(std::string_view autoren, std::string_view titel, std::string_view signatur = "") {
    WorkRecord r;
    r.clear();
    setField(r, WorkField::Autoren, autoren);
    setField(r, WorkField::Titel, titel);
    setField(r, WorkField::Signatur, signatur);
    return r;
}

// Every byte is 'g', so a call that writes even part of the record makes it differ from a fresh
// garbage(); the tests compare against one to show a failing call left the record untouched.
WorkRecord garbage() {
    WorkRecord r;
    std::memset(&r, 'g', sizeof r);
    return r;
}

// A catalogue with the works Goethe (GO-1), Mann (RO-1), Zola (RO-2), stored as new works.
Catalogue threeWorks() {
    Catalogue c;
    c.newCatalogue();
    // Stored out of order, Mann first, so the positions 0, 1, 2 holding Goethe, Mann, Zola show
    // the sort by Autoren.
    for (auto [a, s] : {std::pair{"Mann", "RO-1"}, {"Goethe", "GO-1"}, {"Zola", "RO-2"}}) {
        c.markNewWork();
        EXPECT_EQ(c.storeWork(work(a, "T", s)), Status::Ok);
    }
    return c;
}

std::string autoren(const WorkRecord& r) {
    return std::string(fieldText(r, WorkField::Autoren));
}

} // namespace

TEST(Catalogue, WithoutACatalogueEveryOperationReportsStatus2) {
    Catalogue c;
    WorkRecord r = garbage();
    const std::function<Status()> ops[] = {
        [&] { return c.nextWork(r); },          [&] { return c.previousWork(r); },
        [&] { return c.firstWork(r); },         [&] { return c.lastWork(r); },
        [&] { return c.gotoWork(r, 1); },       [&] { return c.storeWork(work("A", "B")); },
        [&] { return c.deleteCurrentWork(r); }, [&] { return c.findWorkBySignatur("RO-1", r); },
    };
    for (const auto& op : ops)
        EXPECT_EQ(op(), Status::NoLibrary);
    EXPECT_EQ(r, garbage());
    // Without a catalogue position and count are both 0, unlike an empty catalogue, whose position
    // is -1.
    EXPECT_EQ(c.cataloguePosition().position, 0);
    EXPECT_EQ(c.cataloguePosition().count, 0);
    EXPECT_FALSE(c.anyWorkOnShelf("RO"));
    EXPECT_EQ(c.findWorkBySignatur("", r), Status::Ok); // an empty key changes nothing
}

TEST(Catalogue, BrowsingOrDeletingInAnEmptyCatalogueReportsStatus3) {
    Catalogue c;
    c.newCatalogue();
    WorkRecord r = garbage();
    const std::function<Status()> ops[] = {
        [&] { return c.nextWork(r); },    [&] { return c.previousWork(r); },
        [&] { return c.firstWork(r); },   [&] { return c.lastWork(r); },
        [&] { return c.gotoWork(r, 1); }, [&] { return c.deleteCurrentWork(r); },
    };
    // The flag is set before each failing operation to show that even a failure clears it.
    for (const auto& op : ops) {
        c.markNewWork();
        EXPECT_EQ(op(), Status::LibraryEmpty);
        EXPECT_FALSE(c.newWorkFlag());
    }
    EXPECT_EQ(r, garbage());
    EXPECT_EQ(c.cataloguePosition().position, -1);
    EXPECT_EQ(c.findWorkBySignatur("RO-1", r), Status::SignaturNotFound);
}

TEST(Catalogue, BrowseStatusesAtTheEnds) {
    Catalogue c = threeWorks();
    WorkRecord r;
    struct Step {
        std::function<Status()> op;
        Status status;
        int position;
        const char* autoren;
    };
    // gotoWork counts from 1: number 1 lands on position 0 with StartOfLibrary and 3 on position 2
    // with EndOfLibrary, so only 2 reports Ok; at either end the work is read all the same.
    const Step steps[] = {
        {[&] { return c.firstWork(r); }, Status::Ok, 0, "Goethe"},
        {[&] { return c.previousWork(r); }, Status::StartOfLibrary, 0, "Goethe"},
        {[&] { return c.nextWork(r); }, Status::Ok, 1, "Mann"},
        {[&] { return c.nextWork(r); }, Status::Ok, 2, "Zola"},
        {[&] { return c.nextWork(r); }, Status::EndOfLibrary, 2, "Zola"},
        {[&] { return c.gotoWork(r, 1); }, Status::StartOfLibrary, 0, "Goethe"},
        {[&] { return c.gotoWork(r, 2); }, Status::Ok, 1, "Mann"},
        {[&] { return c.gotoWork(r, 3); }, Status::EndOfLibrary, 2, "Zola"},
        {[&] { return c.previousWork(r); }, Status::Ok, 1, "Mann"},
        {[&] { return c.lastWork(r); }, Status::Ok, 2, "Zola"},
    };
    // The flag is set before every step, so the check below shows that each browse clears it,
    // whatever status it gave.
    for (const Step& s : steps) {
        c.markNewWork();
        EXPECT_EQ(s.op(), s.status) << s.autoren;
        EXPECT_EQ(c.cataloguePosition().position, s.position) << s.autoren;
        EXPECT_EQ(autoren(r), s.autoren);
        EXPECT_FALSE(c.newWorkFlag()); // every browse clears it
    }
}

TEST(Catalogue, AfterLoadingNoWorkIsCurrent) {
    auto works = std::make_unique<PackedCollection>();
    works->insert(packWork(work("A", "1")));
    works->insert(packWork(work("B", "2")));
    Catalogue c;
    c.adopt(std::move(works));
    EXPECT_EQ(c.cataloguePosition().position, -1);
    WorkRecord r = garbage();
    EXPECT_EQ(c.previousWork(r), Status::StartOfLibrary); // never index -2
    EXPECT_EQ(r, garbage());
    // From position -1, nextWork goes to index 0, the first work.
    EXPECT_EQ(c.nextWork(r), Status::Ok);
    EXPECT_EQ(autoren(r), "A");
}

TEST(Catalogue, GotoWorkOnASingleWorkReportsTheEnd) {
    Catalogue c;
    c.newCatalogue();
    // No markNewWork here: with no current work the store still inserts, as gotoWork then finds A.
    EXPECT_EQ(c.storeWork(work("A", "B", "RO-1")), Status::Ok);
    WorkRecord r;
    // With one work, number 1 is both the first and the last; the end status is the one reported.
    EXPECT_EQ(c.gotoWork(r, 1), Status::EndOfLibrary);
    EXPECT_EQ(autoren(r), "A");
}

TEST(Catalogue, AnEmptyEntryFromADamagedFileReportsStatus3) {
    auto works = std::make_unique<PackedCollection>();
    works->appendUnchecked("");
    works->appendUnchecked(packWork(work("B", "2")));
    Catalogue c;
    c.adopt(std::move(works));
    WorkRecord r = garbage();
    // firstWork and gotoWork(1) both reach the empty entry at index 0: they report LibraryEmpty
    // and leave r untouched, yet position 0 becomes current.
    EXPECT_EQ(c.firstWork(r), Status::LibraryEmpty);
    EXPECT_EQ(c.gotoWork(r, 1), Status::LibraryEmpty);
    EXPECT_EQ(r, garbage());
    EXPECT_EQ(c.cataloguePosition().position, 0);
    // From the empty entry nextWork reads B normally, and going back to the empty entry reports
    // LibraryEmpty again while r keeps B.
    EXPECT_EQ(c.nextWork(r), Status::Ok);
    EXPECT_EQ(autoren(r), "B");
    EXPECT_EQ(c.previousWork(r), Status::LibraryEmpty);
    EXPECT_EQ(autoren(r), "B");
}

TEST(Catalogue, StoreInsertsNewWorksAndReplacesTheCurrentOne) {
    Catalogue c = threeWorks();
    WorkRecord r;
    EXPECT_EQ(c.firstWork(r), Status::Ok); // Goethe
    // A changed Autoren field moves the work; the position follows it.
    setField(r, WorkField::Autoren, "Zweig");
    EXPECT_EQ(c.storeWork(r), Status::Ok);
    // Zweig sorts after Zola, so the work moves from position 0 to 2 while the count stays 3: it
    // was replaced, not added.
    EXPECT_EQ(c.cataloguePosition().position, 2);
    EXPECT_EQ(c.cataloguePosition().count, 3);
    WorkRecord check;
    c.readWorkAt(0, check);
    EXPECT_EQ(autoren(check), "Mann");
    c.readWorkAt(2, check);
    EXPECT_EQ(autoren(check), "Zweig");
    EXPECT_EQ(c.cataloguePosition().position, 2); // readWorkAt moves nothing

    // With the new-work flag the current work stays.
    c.markNewWork();
    EXPECT_EQ(c.storeWork(work("Anna", "T", "RO-3")), Status::Ok);
    // Anna sorts first, so position 0 is the new work and the count of 4 shows it was added beside
    // Zweig.
    EXPECT_EQ(c.cataloguePosition().position, 0);
    EXPECT_EQ(c.cataloguePosition().count, 4);
    EXPECT_FALSE(c.newWorkFlag());
}

TEST(Catalogue, WorksDifferingOnlyInCaseSortByTheNextFieldsAndEqualOnesAreDiscarded) {
    Catalogue c;
    c.newCatalogue();
    c.markNewWork();
    // mann and Mann compare equal without case, so Titel decides: Buddenbrooks comes before
    // Zauberberg.
    EXPECT_EQ(c.storeWork(work("mann", "Zauberberg", "RO-1")), Status::Ok);
    c.markNewWork();
    EXPECT_EQ(c.storeWork(work("Mann", "Buddenbrooks", "RO-2")), Status::Ok);
    WorkRecord r;
    EXPECT_EQ(c.firstWork(r), Status::Ok);
    EXPECT_EQ(fieldText(r, WorkField::Titel), "Buddenbrooks");

    // MANN, ZAUBERBERG, ro-1 equals the first work in every set field apart from case, so it is
    // not added.
    c.markNewWork();
    EXPECT_EQ(c.storeWork(work("MANN", "ZAUBERBERG", "ro-1")), Status::Ok); // still 0
    EXPECT_EQ(c.cataloguePosition().count, 2);
    EXPECT_EQ(c.cataloguePosition().position, 1); // the equal entry
    c.readWorkAt(1, r);
    EXPECT_EQ(autoren(r), "mann"); // the first one stays
}

TEST(Catalogue, AFullCatalogueRefusesEvenAReplacement) {
    // Capacity 16380 and growth 5; the fill adds kMaxWorks works, which the checks below put at
    // 16379, positions 0 to 16378.
    auto works = std::make_unique<PackedCollection>(16380, 5);
    for (int i = 0; i < Catalogue::kMaxWorks; ++i)
        works->appendUnchecked(packWork(work("A" + std::to_string(100000 + i), "T")));
    Catalogue c;
    c.adopt(std::move(works));
    WorkRecord r;
    EXPECT_EQ(c.lastWork(r), Status::Ok);
    setField(r, WorkField::Titel, "changed");
    c.markNewWork();
    // A new work would make 16380, past the limit, so WorksFull; the flag is cleared all the same.
    EXPECT_EQ(c.storeWork(r), Status::WorksFull);
    EXPECT_FALSE(c.newWorkFlag());
    EXPECT_EQ(c.storeWork(r), Status::WorksFull); // replacing only itself
    EXPECT_EQ(c.cataloguePosition().count, 16379);
    EXPECT_EQ(c.cataloguePosition().position, 16378);
    // Neither refused store changed anything: the last work keeps its Titel T.
    c.readWorkAt(16378, r);
    EXPECT_EQ(fieldText(r, WorkField::Titel), "T");

    // One fewer: the store goes in.
    EXPECT_EQ(c.deleteCurrentWork(r), Status::Ok);
    c.markNewWork();
    EXPECT_EQ(c.storeWork(work("B", "T")), Status::Ok);
    // 16378 after the delete plus one: back at the limit, which a new store may reach but not
    // pass.
    EXPECT_EQ(c.cataloguePosition().count, 16379);
}

TEST(Catalogue, Deleting) {
    Catalogue c = threeWorks();
    WorkRecord r;
    EXPECT_EQ(c.lastWork(r), Status::Ok);
    EXPECT_EQ(c.deleteCurrentWork(r), Status::Ok); // the last: the new last is current
    EXPECT_EQ(c.cataloguePosition().position, 1);
    EXPECT_EQ(autoren(r), "Mann");
    EXPECT_EQ(c.firstWork(r), Status::Ok);
    c.markNewWork();
    EXPECT_EQ(c.deleteCurrentWork(r), Status::Ok); // the first: the next moves up
    EXPECT_FALSE(c.newWorkFlag());
    EXPECT_EQ(c.cataloguePosition().position, 0);
    EXPECT_EQ(autoren(r), "Mann");
    EXPECT_EQ(c.deleteCurrentWork(r), Status::Ok); // the only one
    EXPECT_EQ(c.cataloguePosition().position, -1);
    EXPECT_EQ(c.cataloguePosition().count, 0);
    // Once the only work is deleted the record comes back as clear() makes it.
    WorkRecord zero;
    zero.clear();
    EXPECT_EQ(r, zero);
    EXPECT_EQ(c.deleteCurrentWork(r), Status::LibraryEmpty);
}

TEST(Catalogue, FindWorkBySignatur) {
    Catalogue c = threeWorks();
    WorkRecord r;
    EXPECT_EQ(c.firstWork(r), Status::Ok);
    c.markNewWork();
    // Lower-case ro-2 finds RO-2, since call numbers match without case; the found work becomes
    // current and the flag is cleared.
    EXPECT_EQ(c.findWorkBySignatur("ro-2", r), Status::Ok);
    EXPECT_EQ(autoren(r), "Zola");
    EXPECT_EQ(c.cataloguePosition().position, 2);
    EXPECT_FALSE(c.newWorkFlag());

    c.markNewWork();
    const WorkRecord before = r;
    // Misses leave r, the position and the flag as they were; RO- shows that a prefix of a call
    // number is no match.
    EXPECT_EQ(c.findWorkBySignatur("RO-3", r), Status::SignaturNotFound);
    EXPECT_EQ(c.findWorkBySignatur("RO-", r), Status::SignaturNotFound);
    EXPECT_EQ(c.findWorkBySignatur("", r), Status::Ok);
    EXPECT_EQ(r, before);
    EXPECT_EQ(c.cataloguePosition().position, 2);
    EXPECT_TRUE(c.newWorkFlag());
}

TEST(Catalogue, AnyWorkOnShelf) {
    Catalogue c = threeWorks();
    struct Case {
        const char* code;
        bool expected;
    };
    // A code is compared, without case, with the first two characters of each call number: ro
    // finds RO-1, while R and the empty code equal no such prefix among these works.
    const Case cases[] = {{"RO", true},  {"ro", true}, {"GO", true},
                          {"SF", false}, {"R", false}, {"", false}};
    for (const Case& k : cases)
        EXPECT_EQ(c.anyWorkOnShelf(k.code), k.expected) << k.code;
}

TEST(Catalogue, NewAndReleaseStartOver) {
    Catalogue c = threeWorks();
    WorkRecord r;
    EXPECT_EQ(c.lastWork(r), Status::Ok);
    c.newCatalogue();
    EXPECT_EQ(c.cataloguePosition().position, -1);
    EXPECT_EQ(c.cataloguePosition().count, 0);
    // A new catalogue starts from capacity 10 and growth 5, whatever the one before held.
    EXPECT_EQ(c.collection()->capacity(), 10);
    EXPECT_EQ(c.collection()->growth(), 5);
    c.releaseCatalogue();
    // Released, there is no collection at all, which differs from an empty one.
    EXPECT_FALSE(c.exists());
    EXPECT_EQ(c.collection(), nullptr);
}

namespace {

// The same entries, in the same order and one by one, in a collection made afresh.
std::unique_ptr<PackedCollection> copied(const PackedCollection& works) {
    auto copy = std::make_unique<PackedCollection>();
    for (const std::string_view e : works)
        copy->appendUnchecked(e);
    return copy;
}

// As loading makes it: the entries stay in the file's bytes, and the reading
// of the file gives the keys of the call numbers.
std::unique_ptr<PackedCollection> readBack(const PackedCollection& works) {
    const std::string file = writeCollection(&works);
    std::shared_ptr<char[]> bytes(new char[file.size()]);
    std::copy(file.begin(), file.end(), bytes.get());
    CollectionImage image;
    EXPECT_TRUE(readCollection({bytes.get(), file.size()}, CollectionKind::Works, image));
    auto loaded = buildCollection(std::move(image), std::move(bytes));
    const SignaturKeys& keys = loaded->signaturKeys();
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(loaded->count()));
    // Each key computed while reading must match one computed afresh from the entry's call number,
    // hash and code alike.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const SignaturKey key = signaturKey(signaturOfPacked(loaded->at(static_cast<int>(i))));
        EXPECT_EQ(keys.hashes[i], key.hash);
        EXPECT_EQ(keys.codes[i], key.code);
    }
    return loaded;
}

} // namespace

namespace {

// How the random edits below check the index after each step.
struct IndexChecks {
    // Every key of the test (the index soon makes its table), or one key at
    // random (it scans its keys for the first look-ups after the works were
    // replaced, and is changed before it made its table).
    bool everyKey;
    // pick(n) == 0 happens with chance 1 in n on each step that draws case 5: 40 makes a
    // replacement rare, 2 frequent.
    int replaceOneIn; // how often the works are replaced as a whole
};

// After each of many random stores, deletes and replacements of the works
// (also by works as loading gives them), finding by call number and asking
// for works on a shelf answer as a scan of all works does.
void checkIndexAfterRandomEdits(const IndexChecks& checks) {
    // A fixed seed makes every run take the same steps, so a failure repeats exactly.
    std::mt19937 rng(20261217);
    // A uniform number from 0 to n - 1.
    const auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const char* codes[] = {"RO", "ro", "Ly", "KU", "k", ""};
    // Two-letter codes get a number, such as RO-7; k and the empty code stay bare. RO and ro name
    // one shelf in different case, and Ly mixes case.
    const auto randomSignatur = [&] {
        const std::string code = codes[pick(6)];
        // Small numbers, so call numbers repeat (as a damaged file may have them).
        return code.size() == 2 ? code + "-" + std::to_string(1 + pick(12)) : code;
    };
    // The reference answer: the first index whose call number equals the key without case,
    // negative when there is none, as the check below takes it.
    const auto scanFirst = [](const Catalogue& c, std::string_view key) {
        return c.collection()->firstThat(
            [key](std::string_view e) { return compareTextNoCase(signaturOfPacked(e), key) == 0; });
    };
    // The reference shelf answer: whether any call number's first two characters equal the code
    // without case.
    const auto scanShelf = [](const Catalogue& c, std::string_view code) {
        return c.collection()->firstThat([code](std::string_view e) {
            return compareTextNoCase(signaturOfPacked(e).substr(0, 2), code) == 0;
        }) >= 0;
    };
    Catalogue c;
    c.newCatalogue();
    WorkRecord r;
    // findWorkBySignatur must land on the first matching work, and worksWithSignatur must list
    // every match in ascending order, starting with that one.
    const auto check = [&](const std::string& key, int step) {
        const int expected = scanFirst(c, key);
        const Status status = c.findWorkBySignatur(key, r);
        ASSERT_EQ(status, expected < 0 ? Status::SignaturNotFound : Status::Ok)
            << key << " at step " << step;
        if (expected >= 0) {
            ASSERT_EQ(c.cataloguePosition().position, expected) << key;
            ASSERT_EQ(compareTextNoCase(fieldText(r, WorkField::Signatur), key), 0);
            const std::vector<int> all = c.worksWithSignatur(key);
            ASSERT_FALSE(all.empty());
            ASSERT_EQ(all.front(), expected) << key;
            ASSERT_TRUE(std::is_sorted(all.begin(), all.end()));
        }
    };
    // The edits' statuses vary with the random steps (a free call number, an
    // empty list); the checks after each step judge the outcome.
    for (int step = 0; step < 1500; ++step) {
        // Cases 0 and 1 both add a work, so new works are tried in about a third of the steps and
        // the catalogue grows.
        switch (pick(6)) {
        case 0:
        case 1: // a new work
            c.markNewWork();
            static_cast<void>(
                c.storeWork(work("A" + std::to_string(pick(60)), "T", randomSignatur())));
            break;
        case 2: // the current work changed, maybe moved in the order
            // There may be no current work, after a replacement of the works or after the last
            // work was deleted.
            if (c.cataloguePosition().position >= 0) {
                static_cast<void>(c.readWorkAt(c.cataloguePosition().position, r));
                setField(r, WorkField::Signatur, randomSignatur());
                if (pick(2))
                    setField(r, WorkField::Autoren, "B" + std::to_string(pick(60)));
                static_cast<void>(c.storeWork(r));
            }
            break;
        case 3:
            if (c.cataloguePosition().count > 0) {
                // gotoWork counts from 1, and 1 + pick(count) gives 1 to count.
                static_cast<void>(c.gotoWork(r, 1 + pick(c.cataloguePosition().count)));
                static_cast<void>(c.deleteCurrentWork(r));
            }
            break;
        case 4: // a look-up makes the index; later edits must keep it
            static_cast<void>(c.findWorkBySignatur(randomSignatur(), r));
            break;
        case 5:
            if (pick(checks.replaceOneIn) == 0) { // the works replaced as a whole
                // Half the time the works come back through the file format with their keys read
                // there, otherwise as a plain copy.
                c.adopt(pick(2) ? readBack(*c.collection()) : copied(*c.collection()));
            }
            break;
        }
        if (!checks.everyKey) {
            const std::string code = codes[pick(6)];
            ASSERT_EQ(c.anyWorkOnShelf(code), scanShelf(c, code)) << "step " << step;
            // Numbers run to 13 while stored call numbers stop at 12, and keys such as k-3 or -5
            // are never stored, so misses are checked as well as hits.
            check(code + "-" + std::to_string(1 + pick(13)), step);
            // An ASSERT inside the lambda returns only from the lambda, so a fatal failure is
            // looked for here to end the test.
            if (::testing::Test::HasFatalFailure())
                return;
            continue;
        }
        for (const char* code : codes) {
            ASSERT_EQ(c.anyWorkOnShelf(code), scanShelf(c, code)) << "step " << step;
            for (int n = 1; n <= 13; ++n)
                check(std::string(code) + "-" + std::to_string(n), step);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
    // With new works tried in about a third of 1500 steps the catalogue should pass 100 works;
    // fewer would mean the index was hardly put to work.
    EXPECT_GT(c.cataloguePosition().count, 100);
}

} // namespace

TEST(Catalogue, CallNumberIndexAnswersAsAScanAfterRandomEdits) {
    // Every key after each step, with the works replaced in about 1 of 40 steps that draw case 5.
    checkIndexAfterRandomEdits({true, 40});
}

// The same while the index mostly scans its keys, before it made its table.
TEST(Catalogue, CallNumberIndexAnswersAsAScanAfterRandomEditsBeforeItsTable) {
    checkIndexAfterRandomEdits({false, 2});
}
