/*
 * Times the catalogue's searches and index lists on the sample library as opened from its files,
 * beside a plain unpacking pass and SQLite queries over a mirror of the same works, and reports
 * their ratios. The library and the mirror are each built once on first use, outside any timed
 * loop, and all benchmarks read them without changing them. Each search and list reports how many
 * rows or entries it produced, so a change in results shows beside a change in time.
 */
#include "bench/RatioReporter.h"
#include "bench/SampleLibrary.h"
#include "bench/SqliteMirror.h"
#include "core/Indexliste.h"
#include "core/Search.h"

#include <benchmark/benchmark.h>

using namespace katalox;

namespace {

// Searches and lists run on a library as opened from its files.
const Library& sampleLibrary() {
    // Built on the first call, before any timed loop starts, and kept for the life of the process.
    static const Library library = [] {
        Library lib;
        bench::openSampleLibrary(lib);
        return lib;
    }();
    return library;
}

// The baseline: one pass that only unpacks every work.
void BM_UnpackEveryWork(benchmark::State& state) {
    const Library& lib = sampleLibrary();
    WorkRecord work;
    for (auto _ : state) {
        // Every packed work is unpacked into one reused record; DoNotOptimize keeps each unpack
        // from being dropped.
        for (const std::string_view packed : *lib.catalogue.collection()) {
            unpackWork(packed, work);
            benchmark::DoNotOptimize(work);
        }
        // ClobberMemory stops the compiler from carrying results across passes.
        benchmark::ClobberMemory();
    }
    state.counters["works"] = lib.catalogue.collection()->count();
}

void runSearch(benchmark::State& state, const Suchattribute& criteria) {
    const Library& lib = sampleLibrary();
    int found = 0;
    for (auto _ : state) {
        // A fresh result in each iteration makes the search start empty; found keeps the last
        // count.
        Suchergebnis result;
        searchCatalogue(lib, criteria, result);
        found = result.count();
        benchmark::DoNotOptimize(result);
    }
    state.counters["found"] = found;
}

void BM_SearchNoCriterion(benchmark::State& state) {
    Suchattribute s;
    // Each criterion set is cleared before any field is filled; here no field is filled.
    s.clear();
    runSearch(state, s);
}

void BM_SearchOneAuthor(benchmark::State& state) {
    Suchattribute s;
    s.clear();
    setCriterion(s.Autor1, bench::kSampleAuthor);
    runSearch(state, s);
}

void BM_SearchShelf(benchmark::State& state) {
    Suchattribute s;
    s.clear();
    setCriterion(s.Regal, bench::kSampleShelf);
    runSearch(state, s);
}

void BM_SearchSignatur(benchmark::State& state) {
    Suchattribute s;
    s.clear();
    setCriterion(s.Signatur, bench::kSampleSignatur);
    runSearch(state, s);
}

void runIndexList(benchmark::State& state, Listenart kind) {
    const Library& lib = sampleLibrary();
    int entries = 0;
    for (auto _ : state) {
        // A new list in each iteration; entries reports the last count.
        Indexliste list;
        fillIndexList(kind, lib, list);
        entries = list.count();
        benchmark::DoNotOptimize(list);
    }
    state.counters["entries"] = entries;
}

void BM_IndexListAutoren(benchmark::State& state) {
    runIndexList(state, Listenart::Autoren);
}
void BM_IndexListTitel(benchmark::State& state) {
    runIndexList(state, Listenart::Titel);
}
void BM_IndexListVerlag(benchmark::State& state) {
    runIndexList(state, Listenart::Verlag);
}
void BM_IndexListSchlagworte(benchmark::State& state) {
    runIndexList(state, Listenart::Schlagworte);
}
void BM_IndexListHerausgeber(benchmark::State& state) {
    runIndexList(state, Listenart::Herausgeber);
}

// The anchors: SQLite's scan of the same works in a table without index,
// reading every column of every row it answers. The lists ask SQLite only for
// the distinct whole fields (it does not split them at commas), a lighter
// question than the program's lists.
const bench::SqliteMirror& mirror() {
    // Built once from the sample library's collection, when the first SQLite benchmark runs.
    static const bench::SqliteMirror m(*sampleLibrary().catalogue.collection(), false);
    return m;
}

void runSql(benchmark::State& state, const char* sql, const std::string& parameter = {}) {
    // Prepared once outside the timed loop, reused by every iteration, and finalized after the
    // loop.
    sqlite3_stmt* statement = mirror().prepare(sql);
    int rows = 0;
    for (auto _ : state)
        rows = mirror().run(statement, parameter);
    sqlite3_finalize(statement);
    state.counters["found"] = rows;
}

void BM_Sqlite_SearchNoCriterion(benchmark::State& state) {
    runSql(state, "SELECT rowid, autoren, titel FROM works");
}
void BM_Sqlite_SearchOneAuthor(benchmark::State& state) {
    // The author matches anywhere in the field, as in '%Mann%'.
    runSql(state, "SELECT rowid, autoren, titel FROM works WHERE autoren LIKE ?",
           std::string("%") + bench::kSampleAuthor + "%");
}
void BM_Sqlite_SearchShelf(benchmark::State& state) {
    // The shelf search matches call numbers beginning with RO-, the code of the Romane shelf that
    // the program's search names.
    runSql(state, "SELECT rowid, autoren, titel FROM works WHERE signatur LIKE 'RO-%'");
}
void BM_Sqlite_SearchSignatur(benchmark::State& state) {
    // Matches the exact call number, ignoring case.
    runSql(state, "SELECT rowid, autoren, titel FROM works WHERE signatur = ? COLLATE NOCASE",
           bench::kSampleSignatur);
}
void BM_Sqlite_ListAutoren(benchmark::State& state) {
    // Each list asks for the distinct whole fields, sorted without regard to case.
    runSql(state, "SELECT DISTINCT autoren COLLATE NOCASE FROM works ORDER BY 1");
}
void BM_Sqlite_ListTitel(benchmark::State& state) {
    runSql(state, "SELECT DISTINCT titel COLLATE NOCASE FROM works ORDER BY 1");
}
void BM_Sqlite_ListVerlag(benchmark::State& state) {
    runSql(state, "SELECT DISTINCT verlag COLLATE NOCASE FROM works ORDER BY 1");
}
void BM_Sqlite_ListSchlagworte(benchmark::State& state) {
    runSql(state, "SELECT DISTINCT schlagworte COLLATE NOCASE FROM works ORDER BY 1");
}
void BM_Sqlite_ListHerausgeber(benchmark::State& state) {
    runSql(state, "SELECT DISTINCT herausgeber COLLATE NOCASE FROM works ORDER BY 1");
}

} // namespace

// The benchmarks run and print in the order they are registered.
BENCHMARK(BM_UnpackEveryWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoCriterion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOneAuthor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShelf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSignatur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListAutoren)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListTitel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListVerlag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListSchlagworte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListHerausgeber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_SearchNoCriterion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_SearchOneAuthor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_SearchShelf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_SearchSignatur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ListAutoren)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ListTitel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ListVerlag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ListSchlagworte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_ListHerausgeber)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Each search and list at most as long as SQLite's scan of the same rows;
    // a search at most twice one pass that unpacks every work.
    std::vector<bench::RatioGoal> goals = {{"BM_SearchNoCriterion", "BM_UnpackEveryWork", 2.0}};
    // Names pair by prefix, so BM_SearchShelf is held against BM_Sqlite_SearchShelf with an aim of
    // 1.0, and the program's search may take at most as long.
    for (const char* name :
         {"SearchNoCriterion", "SearchOneAuthor", "SearchShelf", "SearchSignatur"})
        goals.push_back({std::string("BM_") + name, std::string("BM_Sqlite_") + name, 1.0});
    // Lists pair the same way, so BM_IndexListTitel is held against BM_Sqlite_ListTitel.
    for (const char* list : {"Autoren", "Titel", "Verlag", "Schlagworte", "Herausgeber"})
        goals.push_back(
            {std::string("BM_IndexList") + list, std::string("BM_Sqlite_List") + list, 1.0});
    // Goals whose benchmarks a filter leaves out are skipped in the ratio table.
    return bench::runWithRatios(argc, argv, std::move(goals));
}
