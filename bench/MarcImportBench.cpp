// kxtool import of the 16379 works of a full generated library as MARCXML
// (made by dump --format marcxml), beside the CSV import of the same works
// (the works section of dump as a table), both added to a library with the
// same shelves and no works and saved to the disk. The MARCXML import should
// take at most three times the CSV import, and less than a second: run in
// this process with the reader linked in and as kxtool reads it (the module
// kxtool-marcxml.so beside this program), and as whole kxtool commands, the
// program's start, the reading of the file and the loading of the module
// included.
#include "bench/RatioReporter.h"

#include "tools/kxtool/Command.h"
#include "tools/kxtool/HelperCodec.h"
#include "tools/kxtool/MarcRecord.h"
#include "tools/kxtool/MarcXmlReader.h"
#include "tools/kxtool/WorkMapping.h"
#include "tools/kxtool/YazCodec.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

int kx(const std::vector<std::string>& args, std::string* out = nullptr,
       kxtool::MarcCodec* marc = nullptr) {
    std::ostringstream o, e;
    kxtool::YazCodec codec;
    kxtool::Io io{o, e, marc ? marc : &codec};
    const int code = kxtool::run(args, io);
    if (out)
        *out = o.str();
    return code;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct Samples {
    std::string folder;
    std::string xml;

    Samples() {
        char pattern[] = "/tmp/katalox-marc-bench-XXXXXX";
        folder = mkdtemp(pattern);
        std::string dump;
        if (kx({"gen", "16379", folder + "/SRC.KXB", "--seed", "9"}) != 0 ||
            kx({"dump", folder + "/SRC.KXB"}, &dump) != 0 ||
            kx({"dump", folder + "/SRC.KXB", "--format", "marcxml"}, &xml) != 0)
            std::abort();
        writeFile(folder + "/works.csv", dump.substr(dump.find("\r\n\r\n") + 4));
        writeFile(folder + "/works.xml", xml);
    }
    ~Samples() { std::filesystem::remove_all(folder); }

    // A library with the generated shelves and no works.
    void emptyLibrary() const {
        if (kx({"gen", "0", folder + "/DST.KXB", "--force"}) != 0)
            std::abort();
    }
    void add(benchmark::State& state, const char* file, kxtool::MarcCodec* marc = nullptr) const {
        for (auto _ : state) {
            state.PauseTiming();
            emptyLibrary();
            state.ResumeTiming();
            if (kx({"import", folder + "/" + file, folder + "/DST.KXB", "--add"}, nullptr, marc) !=
                0)
                state.SkipWithError("import failed");
        }
        state.SetItemsProcessed(state.iterations() * 16379);
    }
};

Samples& samples() {
    static Samples s;
    return s;
}

void BM_CsvAddToDisk(benchmark::State& state) {
    samples().add(state, "works.csv");
}
BENCHMARK(BM_CsvAddToDisk)->Unit(benchmark::kMillisecond);

void BM_MarcXmlAddToDisk(benchmark::State& state) {
    samples().add(state, "works.xml");
}
BENCHMARK(BM_MarcXmlAddToDisk)->Unit(benchmark::kMillisecond);

// The same import as kxtool runs it: the MARCXML read by the module
// kxtool-marcxml.so (beside this program in the build).
void BM_MarcXmlAddAsKxtool(benchmark::State& state) {
    kxtool::HelperCodec codec;
    samples().add(state, "works.xml", &codec);
}
BENCHMARK(BM_MarcXmlAddAsKxtool)->Unit(benchmark::kMillisecond);

// The kxtool program of the build run to its end, its output dropped; the
// processor time it took (user and system) added to `cpuSeconds`.
bool runKxtool(std::vector<std::string> args, double& cpuSeconds) {
    args.insert(args.begin(), KXTOOL_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (!spawned || wait4(pid, &status, 0, &usage) != pid)
        return false;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// `kxtool import FILE LIB --add` as a user types it; the counter cpu_ms is
// the command's processor time.
void importCommand(benchmark::State& state, const char* file) {
    const Samples& s = samples();
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.emptyLibrary();
        state.ResumeTiming();
        if (!runKxtool({"import", s.folder + "/" + file, s.folder + "/DST.KXB", "--add"}, cpu))
            state.SkipWithError("kxtool import failed");
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

void BM_CsvImportCommand(benchmark::State& state) {
    importCommand(state, "works.csv");
}
BENCHMARK(BM_CsvImportCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarcXmlImportCommand(benchmark::State& state) {
    importCommand(state, "works.xml");
}
BENCHMARK(BM_MarcXmlImportCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of the MARCXML import: the text read into records, and the
// records mapped to works.
void BM_MarcXmlRead(benchmark::State& state) {
    std::string error;
    for (auto _ : state) {
        int n = 0;
        if (!kxtool::MarcXmlReader::read(
                samples().xml, [&](const kxtool::MarcRecord&) { ++n; }, error) ||
            n != 16379)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_MarcXmlRead)->Unit(benchmark::kMillisecond);

void BM_MarcRecordsMapped(benchmark::State& state) {
    std::vector<kxtool::MarcRecord> records;
    std::string error;
    kxtool::MarcXmlReader::read(
        samples().xml, [&](const kxtool::MarcRecord& r) { records.push_back(r); }, error);
    for (auto _ : state)
        for (const kxtool::MarcRecord& r : records)
            benchmark::DoNotOptimize(kxtool::sourceOfMarc(r));
}
BENCHMARK(BM_MarcRecordsMapped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return katalox::bench::runWithRatios(
        argc, argv,
        {{"BM_MarcXmlAddToDisk", "BM_CsvAddToDisk", 3.0},
         {"BM_MarcXmlAddAsKxtool", "BM_CsvAddToDisk", 3.0},
         {"BM_MarcXmlImportCommand/real_time", "BM_CsvImportCommand/real_time", 3.0},
         {"BM_MarcXmlImportCommand/real_time", "BM_CsvImportCommand/real_time", 3.0, "cpu_ms"}});
}
