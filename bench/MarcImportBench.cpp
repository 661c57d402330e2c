// kxtool import of the 16379 works of a full generated library as MARCXML
// (made by dump --format marcxml), beside the CSV import of the same works
// (the works section of dump as a table), both added to a library with the
// same shelves and no works and saved to the disk. The MARCXML import should
// take at most three times the CSV import, and less than a second.
#include "bench/RatioReporter.h"

#include "tools/kxtool/Command.h"
#include "tools/kxtool/MarcRecord.h"
#include "tools/kxtool/WorkMapping.h"
#include "tools/kxtool/YazCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int kx(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    kxtool::YazCodec codec;
    kxtool::Io io{o, e, &codec};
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
        if (kx({"gen", "16379", folder + "/SRC.KXB"}) != 0 ||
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
    void add(benchmark::State& state, const char* file) const {
        for (auto _ : state) {
            state.PauseTiming();
            emptyLibrary();
            state.ResumeTiming();
            if (kx({"import", folder + "/" + file, folder + "/DST.KXB", "--add"}) != 0)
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

// The parts of the MARCXML import: YAZ reading the XML into ISO 2709, and
// the records read and mapped.
void BM_MarcXmlThroughYaz(benchmark::State& state) {
    kxtool::YazCodec codec;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            codec.toUtf8Iso2709(samples().xml, kxtool::MarcSyntax::MarcXml, error));
}
BENCHMARK(BM_MarcXmlThroughYaz)->Unit(benchmark::kMillisecond);

void BM_MarcRecordsMapped(benchmark::State& state) {
    kxtool::YazCodec codec;
    std::string error;
    const std::string iso = *codec.toUtf8Iso2709(samples().xml, kxtool::MarcSyntax::MarcXml, error);
    for (auto _ : state) {
        const auto records = kxtool::Iso2709::read(iso, error);
        for (const kxtool::MarcRecord& r : *records)
            benchmark::DoNotOptimize(kxtool::sourceOfMarc(r));
    }
}
BENCHMARK(BM_MarcRecordsMapped)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return katalox::bench::runWithRatios(argc, argv,
                                         {{"BM_MarcXmlAddToDisk", "BM_CsvAddToDisk", 3.0}});
}
