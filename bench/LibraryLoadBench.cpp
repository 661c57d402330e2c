// Loading a library as `kxtool gen N LIB --seed 9` makes it (works of
// ordinary, mixed lengths on six shelves) beside the floor: reading the same
// two files, splitting them into their entries and scanning every byte once,
// nothing else. The sizes from 1000 works to a full catalogue show how the
// cost per work grows with the library (the counter per_work), and how many
// page faults a load takes (faults); the two checks of each work, timed
// alone and in one pass, show where it grows. The Mixed pair does the same over eight
// libraries of each size taken in turn, as a program that opens a library
// once meets it: not with the branches of the file learnt from the loads
// before.
#include "bench/LoadFloor.h"
#include "bench/RatioReporter.h"
#include "core/TextCompare.h"
#include "core/WorkShape.h"
#include "storage/LibraryFiles.h"
#include "tools/kxtool/Command.h"

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace katalox;

namespace {

struct GeneratedLibraries {
    std::string folder;
    std::map<std::pair<long, int>, std::string> works; // path of the works file by size and seed

    GeneratedLibraries() {
        char pattern[] = "/tmp/katalox-load-bench-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~GeneratedLibraries() { std::filesystem::remove_all(folder); }

    // The works file of a library of `count` works, made at the first call.
    const std::string& of(long count, int seed) {
        auto [at, made] = works.try_emplace(std::pair{count, seed});
        if (made) {
            at->second =
                folder + "/G" + std::to_string(count) + "-" + std::to_string(seed) + ".KXB";
            std::ostringstream out, err;
            kxtool::Io io{out, err};
            if (kxtool::run(
                    {"gen", std::to_string(count), at->second, "--seed", std::to_string(seed)},
                    io) != 0)
                std::abort();
        }
        return at->second;
    }
};

const std::string& generatedLibrary(long count, int seed = 9) {
    static GeneratedLibraries libraries;
    return libraries.of(count, seed);
}

// Eight libraries of the same size made with different seeds, taken in turn
// by the Mixed benchmarks: a processor learns the branches of a file loaded
// again and again (a loop per separator then runs as if it had none), which a
// program opening a library once does not meet. Loading a few different
// files in turn is nearer to that.
constexpr int kMixedLibraries = 8;
std::vector<std::pair<std::string, std::string>> mixedLibraries(long count) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int seed = 1; seed <= kMixedLibraries; ++seed) {
        const std::string& works = generatedLibrary(count, seed);
        files.emplace_back(works, shelvesFileNameFor(works));
    }
    return files;
}

long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Time per work and page faults per load.
void perWork(benchmark::State& state, long faultsBefore) {
    state.counters["per_work"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["faults"] = benchmark::Counter(static_cast<double>(minorFaults() - faultsBefore),
                                                  benchmark::Counter::kAvgIterations);
}

void readSplitAndScan(benchmark::State& state, const std::string& works,
                      const std::string& shelves) {
    for (const std::string* path : {&works, &shelves}) {
        bench::SplitFile file;
        if (!bench::readAndSplit(*path, file))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bench::scanEntries(file.entries));
    }
}

void load(benchmark::State& state, const std::string& works, const std::string& shelves,
          FileSystem& fs) {
    Library library;
    if (!loadCatalogue(library.catalogue, works, fs).ok ||
        !loadShelves(library.shelves, shelves, fs).ok ||
        library.catalogue.cataloguePosition().count != state.range(0))
        state.SkipWithError("load failed");
    benchmark::DoNotOptimize(library.catalogue.collection());
}

void BM_Generated_ReadSplitAndScan(benchmark::State& state) {
    const std::string& works = generatedLibrary(state.range(0));
    const std::string shelves = shelvesFileNameFor(works);
    const long faults = minorFaults();
    for (auto _ : state)
        readSplitAndScan(state, works, shelves);
    perWork(state, faults);
}

void BM_Generated_Load(benchmark::State& state) {
    const std::string& works = generatedLibrary(state.range(0));
    const std::string shelves = shelvesFileNameFor(works);
    PosixFileSystem fs;
    const long faults = minorFaults();
    for (auto _ : state)
        load(state, works, shelves, fs);
    perWork(state, faults);
}

void BM_Mixed_ReadSplitAndScan(benchmark::State& state) {
    const auto files = mixedLibraries(state.range(0));
    std::size_t next = 0;
    const long faults = minorFaults();
    for (auto _ : state) {
        const auto& [works, shelves] = files[next++ % files.size()];
        readSplitAndScan(state, works, shelves);
    }
    perWork(state, faults);
}

void BM_Mixed_Load(benchmark::State& state) {
    const auto files = mixedLibraries(state.range(0));
    PosixFileSystem fs;
    std::size_t next = 0;
    const long faults = minorFaults();
    for (auto _ : state) {
        const auto& [works, shelves] = files[next++ % files.size()];
        load(state, works, shelves, fs);
    }
    perWork(state, faults);
}

// The two checks loading makes of each work, alone, on the entries of a file
// read once (so in whatever cache holds them from the last iteration): the
// shape of each work, and the order of each work after the one before it,
// with the bytes two neighbours share at their start on average.
template <typename Check> void eachWork(benchmark::State& state, Check&& check) {
    static std::map<long, bench::SplitFile> files;
    bench::SplitFile& file = files[state.range(0)];
    if (file.entries.empty() && !bench::readAndSplit(generatedLibrary(state.range(0)), file))
        state.SkipWithError("read failed");
    const long faults = minorFaults();
    for (auto _ : state) {
        std::size_t sum = 0;
        for (std::size_t i = 1; i < file.entries.size(); ++i)
            sum += check(file.entries[i - 1], file.entries[i]);
        benchmark::DoNotOptimize(sum);
    }
    perWork(state, faults);
    double shared = 0;
    for (std::size_t i = 1; i < file.entries.size(); ++i) {
        const std::string_view a = file.entries[i - 1], b = file.entries[i];
        std::size_t n = 0;
        while (n < std::min(a.size(), b.size()) && a[n] == b[n])
            ++n;
        shared += static_cast<double>(n);
    }
    state.counters["shared_bytes"] = shared / static_cast<double>(file.entries.size());
}

void BM_Generated_ShapeCheck(benchmark::State& state) {
    eachWork(state,
             [](std::string_view, std::string_view work) { return soundWorkSignaturStart(work); });
}

void BM_Generated_OrderCheck(benchmark::State& state) {
    eachWork(state, [](std::string_view before, std::string_view work) {
        return static_cast<std::size_t>(compareTextNoCase(before, work) < 0);
    });
}

// Both checks in the one pass loading makes where the processor allows it:
// the shape, and the order where the first 64 bytes tell it (else compared).
void BM_Generated_ShapeAndOrderCheck(benchmark::State& state) {
    const WorkCheck way = fastestWorkCheck();
    eachWork(state, [way](std::string_view before, std::string_view work) {
        const WorkAfter checked = checkWorkAfter(before, work, way);
        return checked.signaturStart +
               static_cast<std::size_t>(checked.knownAfter || compareTextNoCase(before, work) < 0);
    });
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond);
    for (const long count : {1000, 2000, 4000, 8000, 16379})
        b->Arg(count);
}
BENCHMARK(BM_Generated_ReadSplitAndScan)->Apply(sizes);
BENCHMARK(BM_Generated_Load)->Apply(sizes);
BENCHMARK(BM_Mixed_ReadSplitAndScan)->Apply(sizes);
BENCHMARK(BM_Mixed_Load)->Apply(sizes);
BENCHMARK(BM_Generated_ShapeCheck)->Apply(sizes);
BENCHMARK(BM_Generated_OrderCheck)->Apply(sizes);
BENCHMARK(BM_Generated_ShapeAndOrderCheck)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"BM_Generated_Load/16379", "BM_Generated_ReadSplitAndScan/16379", 1.25},
         {"BM_Generated_Load/2000", "BM_Generated_ReadSplitAndScan/2000", 1.25},
         {"BM_Generated_Load/1000", "BM_Generated_ReadSplitAndScan/1000", 1.25},
         {"BM_Mixed_Load/1000", "BM_Mixed_ReadSplitAndScan/1000", 1.25},
         {"BM_Mixed_Load/2000", "BM_Mixed_ReadSplitAndScan/2000", 1.25}});
}
