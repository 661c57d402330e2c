// Loading, saving and the catalogue scans on a full catalogue of the longest
// works (16379 packed works of 593 characters: a works file of 9,745,514
// bytes), with the baseline the loading is measured against: reading the
// same file into memory and splitting it into its entries, nothing else.
#include "bench/LoadFloor.h"
#include "bench/RatioReporter.h"
#include "bench/SqliteMirror.h"
#include "storage/LibraryFiles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace katalox;

namespace {

// Work i in catalogue order, every field filled to its width.
WorkRecord longestWork(int i) {
    WorkRecord r;
    r.clear();
    char key[16];
    std::snprintf(key, sizeof key, "%05d ", i);
    const auto fill = [&r](WorkField f, std::string text, char pad) {
        text.resize(fieldWidth(f) - 1, pad);
        setField(r, f, text);
    };
    fill(WorkField::Autoren, std::string("Autor ") + key + "M\xFCller, J\xFCrgen", '.');
    fill(WorkField::Titel,
         "Die Geschichte der Stra\xDF"
         "enbahn ",
         'x');
    fill(WorkField::Jahr, "1999", '9');
    fill(WorkField::Ort, "W\xFCrzburg ", 'o');
    fill(WorkField::Verlag, "Verlag Gr\xFCnwald ", 'v');
    fill(WorkField::Herausgeber, "K\xE4the Wei\xDF, ", 'h');
    fill(WorkField::Schlagworte,
         "Geschichte, St\xE4"
         "dtebau, ",
         's');
    fill(WorkField::Bemerkung, "Erstausgabe.\r\n", 'b');
    for (WorkField f : {WorkField::Band, WorkField::Auflage, WorkField::Jahrgang,
                        WorkField::Heftnummer, WorkField::Seiten})
        fill(f, "1", '2');
    fill(WorkField::Signatur, "RO-" + std::to_string(1000000 + i), '0');
    return r;
}

// Shared fixture data: the file on disk and a catalogue holding it.
struct FullCatalogue {
    std::string folder;
    std::string path;
    Catalogue catalogue;
    std::string lastSignatur;

    FullCatalogue() {
        char pattern[] = "/tmp/katalox-bench-XXXXXX";
        folder = mkdtemp(pattern);
        path = folder + "/VOLL.KXB";
        auto works = std::make_unique<PackedCollection>(SortedTextCollection::kMaxEntries, 5);
        for (int i = 0; i < Catalogue::kMaxWorks; ++i)
            works->appendUnchecked(packWork(longestWork(i)));
        lastSignatur = std::string(signaturOfPacked(works->at(works->count() - 1)));
        catalogue.adopt(std::move(works));
        const std::string bytes = writeCollection(catalogue.collection());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fclose(file) != 0)
            std::abort();
    }
    ~FullCatalogue() { std::filesystem::remove_all(folder); }
};

FullCatalogue& full() {
    static FullCatalogue data;
    return data;
}

// The floor (see LoadFloor.h); `look` is handed the entries.
template <typename Look> void readAndSplit(benchmark::State& state, Look&& look) {
    const std::string& path = full().path;
    for (auto _ : state) {
        bench::SplitFile file;
        if (!bench::readAndSplit(path, file))
            state.SkipWithError("read failed");
        look(file.entries);
        benchmark::DoNotOptimize(file.entries.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 9745514);
}

void BM_Baseline_ReadAndSplit(benchmark::State& state) {
    readAndSplit(state, [](const std::vector<std::string_view>&) {});
}
BENCHMARK(BM_Baseline_ReadAndSplit)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadSplitAndScan(benchmark::State& state) {
    readAndSplit(state, [](const std::vector<std::string_view>& entries) {
        benchmark::DoNotOptimize(bench::scanEntries(entries));
    });
}
BENCHMARK(BM_Baseline_ReadSplitAndScan)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogue(benchmark::State& state) {
    PosixFileSystem fs;
    const std::string& path = full().path;
    for (auto _ : state) {
        Catalogue c;
        if (!loadCatalogue(c, path, fs) || c.cataloguePosition().count != Catalogue::kMaxWorks)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(c.collection());
    }
    state.SetBytesProcessed(state.iterations() * 9745514);
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond);

// The full catalogue saved as the program saves it: both files under the
// lock and the journal, with the flushes to the disk, the renames and the
// folder flushes.
void BM_SaveLibrary(benchmark::State& state) {
    PosixFileSystem fs;
    Library library;
    library.shelves.newShelfList();
    if (!loadCatalogue(library.catalogue, full().path, fs))
        state.SkipWithError("load failed");
    const std::string works = full().folder + "/SAVE.KXB";
    const std::string shelves = full().folder + "/SAVE.KXR";
    for (auto _ : state)
        if (!saveLibraryFiles(library, works, shelves, fs))
            state.SkipWithError("save failed");
    state.SetBytesProcessed(state.iterations() * 9745514);
}
BENCHMARK(BM_SaveLibrary)->Unit(benchmark::kMillisecond);

// A new work stored into a catalogue of 16378 works, in the middle of the order.
void BM_StoreWork(benchmark::State& state) {
    Catalogue c;
    auto works = std::make_unique<PackedCollection>(SortedTextCollection::kMaxEntries, 5);
    for (const std::string_view e : *full().catalogue.collection())
        works->appendUnchecked(e);
    c.adopt(std::move(works));
    WorkRecord r;
    if (c.lastWork(r) != Status::Ok || c.deleteCurrentWork(r) != Status::Ok) { // 16378 works
        state.SkipWithError("cannot remove the last work");
        return;
    }
    WorkRecord fresh = longestWork(Catalogue::kMaxWorks / 2);
    setField(fresh, WorkField::Titel, "Ein neues Werk");
    for (auto _ : state) {
        c.markNewWork();
        if (c.storeWork(fresh) != Status::Ok)
            state.SkipWithError("store failed");
        state.PauseTiming();
        if (c.deleteCurrentWork(r) != Status::Ok)
            state.SkipWithError("delete failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreWork)->Unit(benchmark::kMicrosecond);

void BM_FindWorkBySignatur_Last(benchmark::State& state) {
    Catalogue& c = full().catalogue;
    WorkRecord r;
    // The first look-up after loading makes the index; the loop times the rest.
    if (c.findWorkBySignatur(full().lastSignatur, r) != Status::Ok)
        state.SkipWithError("not found");
    for (auto _ : state)
        if (c.findWorkBySignatur(full().lastSignatur, r) != Status::Ok)
            state.SkipWithError("not found");
}
BENCHMARK(BM_FindWorkBySignatur_Last)->Unit(benchmark::kMicrosecond);

// Loading, then the first look-up, which makes the call-number index: what
// the window's first go-to after opening costs beside opening alone.
void BM_LoadCatalogueThenFindBySignatur(benchmark::State& state) {
    PosixFileSystem fs;
    WorkRecord r;
    for (auto _ : state) {
        Catalogue c;
        if (!loadCatalogue(c, full().path, fs) ||
            c.findWorkBySignatur(full().lastSignatur, r) != Status::Ok)
            state.SkipWithError("load or look-up failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadCatalogueThenFindBySignatur)->Unit(benchmark::kMillisecond);

// The first look-up alone, right after each load (the load is not timed):
// what the window's first go-to after opening costs, held to a tenth of a load.
void BM_FirstFindBySignaturAfterLoad(benchmark::State& state) {
    PosixFileSystem fs;
    WorkRecord r;
    for (auto _ : state) {
        auto c = std::make_unique<Catalogue>();
        if (!loadCatalogue(*c, full().path, fs))
            state.SkipWithError("load failed");
        const auto start = std::chrono::steady_clock::now();
        if (c->findWorkBySignatur(full().lastSignatur, r) != Status::Ok)
            state.SkipWithError("not found");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(r);
    }
}
// Fixed iterations: each one loads untimed, many times longer than it times.
BENCHMARK(BM_FirstFindBySignaturAfterLoad)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_AnyWorkOnShelf_NoMatch(benchmark::State& state) {
    const Catalogue& c = full().catalogue;
    for (auto _ : state)
        if (c.anyWorkOnShelf("QQ"))
            state.SkipWithError("unexpected match");
}
BENCHMARK(BM_AnyWorkOnShelf_NoMatch)->Unit(benchmark::kMicrosecond);

// The anchors of the two look-ups: SQLite with an index on the call numbers,
// reading the whole work it finds.
const bench::SqliteMirror& indexedMirror() {
    static const bench::SqliteMirror m(*full().catalogue.collection(), true);
    return m;
}

void BM_Sqlite_IndexedSignatur_Last(benchmark::State& state) {
    sqlite3_stmt* statement =
        indexedMirror().prepare("SELECT * FROM works WHERE signatur = ? COLLATE NOCASE");
    for (auto _ : state)
        if (indexedMirror().run(statement, full().lastSignatur) != 1)
            state.SkipWithError("not found");
    sqlite3_finalize(statement);
}
BENCHMARK(BM_Sqlite_IndexedSignatur_Last)->Unit(benchmark::kMicrosecond);

void BM_Sqlite_IndexedShelf_NoMatch(benchmark::State& state) {
    sqlite3_stmt* statement =
        indexedMirror().prepare("SELECT 1 FROM works WHERE signatur LIKE ? COLLATE NOCASE LIMIT 1");
    for (auto _ : state)
        if (indexedMirror().run(statement, "QQ-%") != 0)
            state.SkipWithError("unexpected match");
    sqlite3_finalize(statement);
}
BENCHMARK(BM_Sqlite_IndexedShelf_NoMatch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"BM_LoadCatalogue", "BM_Baseline_ReadAndSplit", 1.5},
         {"BM_LoadCatalogueThenFindBySignatur", "BM_LoadCatalogue", 1.1},
         {"BM_FirstFindBySignaturAfterLoad/iterations:300/manual_time", "BM_LoadCatalogue", 0.1},
         {"BM_LoadCatalogue", "BM_Baseline_ReadSplitAndScan", 1.25},
         {"BM_Baseline_ReadSplitAndScan", "BM_Baseline_ReadAndSplit", 1.5},
         {"BM_FindWorkBySignatur_Last", "BM_Sqlite_IndexedSignatur_Last", 2.0},
         {"BM_AnyWorkOnShelf_NoMatch", "BM_Sqlite_IndexedShelf_NoMatch", 2.0}});
}
