// Reads a works file and a shelves file made from the input, then uses what
// was read the way the program and kxtool do. Input layout: two bytes (little
// endian) giving the length of the works file, the works file, then the rest
// as the shelves file.
#include "core/Search.h"
#include "core/Signatur.h"
#include "core/TextCompare.h"
#include "core/WorkShape.h"
#include "storage/LibraryFiles.h"
#include "tests/support/MemoryFileSystem.h"
#include "tools/kxtool/ToolSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

using namespace katalox;

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

// What a sound load must guarantee.
void checkLoaded(const PackedCollection* c, CollectionKind kind) {
    // A null collection means nothing was loaded, so there is nothing to check.
    if (!c)
        return;
    require(c->count() <= kMaxFileEntries);
    require(c->capacity() >= c->count() && c->capacity() <= SortedTextCollection::kMaxEntries);
    for (int i = 0; i < c->count(); ++i) {
        // Entries are non-empty and within the length for their kind. Each entry is strictly
        // greater than the one before when case is ignored, so no two entries differ only in case.
        require(!c->at(i).empty() && c->at(i).size() <= maxEntryLength(kind));
        if (i > 0)
            require(compareTextNoCase(c->at(i - 1), c->at(i)) < 0);
    }
}

// Written and read again, a loaded collection comes back unchanged.
void checkRoundTrip(const PackedCollection* c, CollectionKind kind, std::string_view original) {
    const std::string bytes = writeCollection(c);
    CollectionImage image;
    require(readCollection(bytes, kind, image));
    // Writing a null collection must read back as absent.
    require(image.present == (c != nullptr));
    if (!c)
        return;
    require(static_cast<int>(image.entries.size()) == c->count());
    for (int i = 0; i < c->count(); ++i)
        require(image.entries[static_cast<std::size_t>(i)] == c->at(i));
    CollectionImage originalImage;
    readCollection(original, kind, originalImage);
    // Bytes are compared only when the original file reads with the same capacity as the loaded
    // collection. Otherwise only the entries are compared.
    if (originalImage.capacity == c->capacity())
        require(bytes == original);
}

// Loading notes the key of each sound work's call number from the file's
// bytes: it equals the key of the call number the work gives.
void checkSignaturKeys(std::string_view works) {
    CollectionImage image;
    static_cast<void>(readCollection(works, CollectionKind::Works, image, nullptr, true));
    // The keys are compared whatever readCollection returned: there must be one key per entry
    // read.
    require(image.signaturKeys.size() == image.entries.size());
    for (std::size_t i = 0; i < image.entries.size(); ++i) {
        // The quick check of a work, each way this processor runs it, agrees
        // with the one that names faults.
        const EntryShape shape = workShape(image.entries[i]);
        // A work with any shape fault must give start 0. A sound one must give the shape's
        // lastField.
        const std::size_t expected = shape.fault == ShapeFault::None ? shape.lastField : 0;
        require(soundWorkSignaturStart(image.entries[i]) == expected);
        // Looked at after the work before it, the same start, and known
        // to come after only when it does.
        const bool after = i > 0 && compareTextNoCase(image.entries[i - 1], image.entries[i]) < 0;
        // Each vectorised check runs only where workCheckRuns says this processor supports it.
        for (const WorkCheck way : {WorkCheck::Sse2, WorkCheck::Avx512Vbmi2}) {
            if (!workCheckRuns(way))
                continue;
            require(soundWorkSignaturStart(image.entries[i], way) == expected);
            if (i > 0) {
                const WorkAfter work = checkWorkAfter(image.entries[i - 1], image.entries[i], way);
                // knownAfter may be false even when the work does come after, but it must never be
                // true when it does not.
                require(work.signaturStart == expected && (!work.knownAfter || after));
            }
        }
        // Keys are compared only for works whose shape is sound.
        if (!workShapeSound(image.entries[i]))
            continue;
        const SignaturKey key = signaturKey(signaturOfPacked(image.entries[i]));
        require(image.signaturKeys.hashes[i] == key.hash &&
                image.signaturKeys.codes[i] == key.code);
    }
}

// Drives the catalogue and the shelf list as the program does: walking, adding and renaming.
// Afterwards the call-number lookup must agree with a linear scan.
void useLibrary(Library& lib) {
    WorkRecord r;
    if (lib.catalogue.exists()) {
        // Any answer will do: the walk only has to keep the collection sound.
        static_cast<void>(lib.catalogue.firstWork(r));
        // At most 50 steps forward, stopping at the first status other than Ok.
        for (int i = 0; i < 50 && lib.catalogue.nextWork(r) == Status::Ok; ++i) {
        }
        static_cast<void>(lib.catalogue.previousWork(r));
        static_cast<void>(lib.catalogue.lastWork(r));
        const int count = lib.catalogue.cataloguePosition().count;
        if (count > 0) {
            static_cast<void>(lib.catalogue.gotoWork(r, count));
            static_cast<void>(lib.catalogue.findWorkBySignatur(
                std::string(fieldText(r, WorkField::Signatur)), r));
        }
    }
    if (lib.shelves.exists()) {
        SortedTextCollection names;
        lib.shelves.fillShelfNames(names);
        for (int i = 0; i < names.count() && i < 20; ++i) {
            // Looks at up to 20 shelves. For each, the lookup results are ignored, and a work
            // holding only Autoren is stored when a call number can be assigned on that shelf.
            const auto code = lib.shelves.takeShelfCode(names.at(i));
            lib.catalogue.anyWorkOnShelf(code.code);
            if (lib.catalogue.exists()) {
                WorkRecord w;
                w.clear();
                setField(w, WorkField::Autoren, "Fuzz");
                if (assignSignatur(w, names.at(i), lib.shelves)) {
                    lib.catalogue.markNewWork();
                    static_cast<void>(lib.catalogue.storeWork(w));
                }
            }
        }
        // The first name is renamed to "Umbenannt", even if that name already exists.
        if (names.count() > 0)
            lib.shelves.renameShelf("Umbenannt", names.at(0));
    }
    // Deletes whichever work is current after the walk and the stores, if one is.
    if (lib.catalogue.exists() && lib.catalogue.cataloguePosition().position >= 0)
        static_cast<void>(lib.catalogue.deleteCurrentWork(r));
    // The call-number index, kept through the edits, answers as a scan does.
    if (const PackedCollection* works = lib.catalogue.collection()) {
        for (int i = 0; i < works->count() && i < 20; ++i) {
            const std::string signatur(signaturOfPacked(works->at(i)));
            // Finds the first work whose call number equals this one when case is ignored.
            // findWorkBySignatur must land on exactly that position.
            const int first = works->firstThat([&signatur](std::string_view e) {
                return compareTextNoCase(signaturOfPacked(e), signatur) == 0;
            });
            if (!signatur.empty()) {
                require(lib.catalogue.findWorkBySignatur(signatur, r) == Status::Ok);
                require(lib.catalogue.cataloguePosition().position == first);
            }
            // The work itself sits on the shelf given by the first two characters of its call
            // number, so anyWorkOnShelf must say yes.
            require(lib.catalogue.anyWorkOnShelf(signatur.substr(0, 2)));
        }
    }
}

// A search finds what testing each work's record finds, with each work's own
// result line: the search reads fields straight from the packed works.
void checkSearch(const Library& lib, const Suchattribute& criteria) {
    const PackedCollection* works = lib.catalogue.collection();
    Suchergebnis result;
    searchCatalogue(lib, criteria, result);
    std::vector<int> expected;
    for (int i = 0; works && i < works->count(); ++i) {
        WorkRecord r;
        lib.catalogue.readWorkAt(i, r);
        // The expected list comes from testing each full record in position order.
        if (matchesWork(r, criteria, lib.shelves))
            expected.push_back(i);
    }
    std::vector<int> found(result.werkpositionen().begin(), result.werkpositionen().end());
    for (int j = 0; j < result.count(); ++j) {
        WorkRecord r;
        lib.catalogue.readWorkAt(found[static_cast<std::size_t>(j)], r);
        // Each result line must equal the line built from its own work. The lines are in
        // non-decreasing order when case is ignored.
        require(result.line(j) == resultLine(r));
        if (j > 0)
            require(compareTextNoCase(result.line(j - 1), result.line(j)) <= 0);
    }
    // Sorted by position, because the result is ordered by line while the expected list is ordered
    // by position.
    std::sort(found.begin(), found.end());
    require(found == expected);
}

void searchLibrary(const Library& lib) {
    // Empty criteria are searched first.
    Suchattribute none;
    none.clear();
    checkSearch(lib, none);
    const PackedCollection* works = lib.catalogue.collection();
    // For the first three works, each search is built from that work's own fields, so the work
    // itself should be among the matches.
    for (int i = 0; works && i < works->count() && i < 3; ++i) {
        WorkRecord r;
        lib.catalogue.readWorkAt(i, r);
        const auto firstElement = [&r](WorkField f, char delimiter) {
            // When the delimiter is missing, find gives npos and the whole text is used.
            const std::string_view text = fieldText(r, f);
            return text.substr(0, text.find(delimiter)); // cut to its width when set
        };
        Suchattribute s;
        s.clear();
        setCriterion(s.Autor1, firstElement(WorkField::Autoren, ','));
        checkSearch(lib, s);
        s.clear();
        setCriterion(s.Signatur, fieldText(r, WorkField::Signatur));
        setCriterion(s.Jahr, fieldText(r, WorkField::Jahr));
        checkSearch(lib, s);
        s.clear();
        setCriterion(s.Titelwort, firstElement(WorkField::Titel, ' '));
        setCriterion(s.Schlagwort1, firstElement(WorkField::Schlagworte, ','));
        setCriterion(s.Herausgeber, firstElement(WorkField::Herausgeber, ','));
        checkSearch(lib, s);
    }
    if (lib.shelves.exists()) {
        SortedTextCollection names;
        lib.shelves.fillShelfNames(names);
        for (int i = 0; i < names.count() && i < 3; ++i) {
            Suchattribute s;
            s.clear();
            setCriterion(s.Regal, names.at(i));
            checkSearch(lib, s);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t rest = size - 2;
    // The length comes from two little-endian bytes, reduced modulo rest + 1, so it never exceeds
    // the bytes left. Example: bytes 0x05, 0x01 give 261; with 100 bytes left, 261 % 101 = 59.
    const std::size_t worksLength = (std::size_t{data[0]} | std::size_t{data[1]} << 8) % (rest + 1);
    const std::string works(reinterpret_cast<const char*>(data) + 2, worksLength);
    const std::string shelves(reinterpret_cast<const char*>(data) + 2 + worksLength,
                              rest - worksLength);

    // Runs on the raw works bytes, whether or not the load below accepts them.
    checkSignaturKeys(works);

    MemoryFileSystem mem;
    mem.setFile("/lib/fuzz.kxb", works);
    mem.setFile("/lib/fuzz.kxr", shelves);

    Library lib;
    // Both collections are created before loading, so the checks below show that a refused load
    // removes them.
    lib.catalogue.newCatalogue();
    lib.shelves.newShelfList();
    const LoadResult worksRead = loadCatalogue(lib.catalogue, "/lib/fuzz.kxb", mem);
    const LoadResult shelvesRead = loadShelves(lib.shelves, "/lib/fuzz.kxr", mem);
    const bool worksOk = worksRead.ok;
    const bool shelvesOk = shelvesRead.ok;
    // A refused file leaves no collection and names its reason.
    require(worksOk == worksRead.reason.empty() && shelvesOk == shelvesRead.reason.empty());
    if (!worksOk)
        require(!lib.catalogue.exists());
    if (!shelvesOk)
        require(!lib.shelves.exists());
    if (worksOk) {
        checkLoaded(lib.catalogue.collection(), CollectionKind::Works);
        checkRoundTrip(lib.catalogue.collection(), CollectionKind::Works, works);
    }
    if (shelvesOk) {
        checkLoaded(lib.shelves.collection(), CollectionKind::Shelves);
        checkRoundTrip(lib.shelves.collection(), CollectionKind::Shelves, shelves);
    }

    std::ostringstream out, err;
    kxtool::Io io{out, err};
    const int dump = kxtool::dumpPair("/lib/fuzz.kxb", mem, io);
    // The dump succeeds only when both files loaded.
    require(dump == ((worksOk && shelvesOk) ? 0 : 1));
    const int check = kxtool::checkPair("/lib/fuzz.kxb", mem, io);
    // Checked one way only: a pair that loads can still fail the check.
    if (!(worksOk && shelvesOk))
        require(check == 1);

    // Searched before and after the edits, so the index updates made by storing, renaming and
    // deleting are covered.
    searchLibrary(lib);
    useLibrary(lib);
    searchLibrary(lib);
    checkLoaded(lib.catalogue.collection(), CollectionKind::Works);
    checkLoaded(lib.shelves.collection(), CollectionKind::Shelves);
    // Whatever survived the edits and saved without error must load again.
    if (saveLibraryFiles(lib, "/lib/neu.kxb", "/lib/neu.kxr", mem)) {
        Library back;
        require(loadCatalogue(back.catalogue, "/lib/neu.kxb", mem).ok);
        require(loadShelves(back.shelves, "/lib/neu.kxr", mem).ok);
    }
    return 0;
}
