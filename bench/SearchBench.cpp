#include "bench/SampleLibrary.h"
#include "core/Indexliste.h"
#include "core/Search.h"

#include <benchmark/benchmark.h>

using namespace katalox;

namespace {

const Library& sampleLibrary() {
    static const Library library = [] {
        Library lib;
        bench::fillSampleLibrary(lib);
        return lib;
    }();
    return library;
}

// The baseline: one pass that only unpacks every work.
void BM_UnpackEveryWork(benchmark::State& state) {
    const Library& lib = sampleLibrary();
    WorkRecord work;
    for (auto _ : state) {
        for (const std::string& packed : *lib.catalogue.collection()) {
            unpackWork(packed, work);
            benchmark::DoNotOptimize(work);
        }
        benchmark::ClobberMemory();
    }
    state.counters["works"] = lib.catalogue.collection()->count();
}

void runSearch(benchmark::State& state, const Suchattribute& criteria) {
    const Library& lib = sampleLibrary();
    int found = 0;
    for (auto _ : state) {
        Suchergebnis result;
        searchCatalogue(lib, criteria, result);
        found = result.count();
        benchmark::DoNotOptimize(result);
    }
    state.counters["found"] = found;
}

void BM_SearchNoCriterion(benchmark::State& state) {
    Suchattribute s;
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
void BM_IndexListSchlagworte(benchmark::State& state) {
    runIndexList(state, Listenart::Schlagworte);
}

} // namespace

BENCHMARK(BM_UnpackEveryWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNoCriterion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOneAuthor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchShelf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchSignatur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListAutoren)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexListSchlagworte)->Unit(benchmark::kMillisecond);
