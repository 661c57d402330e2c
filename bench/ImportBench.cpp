// kxtool import of 16379 rows: a spreadsheet table (semicolons, Windows-1252,
// no call numbers) added to an empty library, and the CSV of dump made into a
// new library, both read, checked and saved to the disk (with the flush); and
// the import without saving, in memory. Everything must stay under a second.
// And single rows from 64 bytes to 16 MB, whose time must grow in proportion
// to their length.
#include "tools/kxtool/Command.h"
#include "tools/kxtool/ToolSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

int kx(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    kxtool::Io io{o, e};
    const int code = kxtool::run(args, io);
    if (out)
        *out = o.str();
    return code;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A generated library of 16379 works on six shelves, its dump, and the same
// works as a spreadsheet table: shelf name first, no call numbers, semicolons,
// Windows-1252.
struct Samples {
    std::string folder;
    std::string dump;
    std::string sheet;

    Samples() {
        char pattern[] = "/tmp/katalox-import-bench-XXXXXX";
        folder = mkdtemp(pattern);
        if (kx({"gen", "16379", folder + "/SRC.KXB"}) != 0 ||
            kx({"dump", folder + "/SRC.KXB"}, &dump) != 0)
            std::abort();
        writeFile(folder + "/dump.csv", dump);

        const kxtool::CsvTable table =
            kxtool::CsvTable::read(dump.substr(dump.find("\r\n\r\n") + 4), ',');
        std::string utf8;
        const char* const shelves[] = {"Romane", "Lyrik", "Geschichte"};
        for (std::size_t r = 0; r < table.records.size(); ++r) {
            const auto& fields = table.records[r].fields;
            utf8 += r == 0 ? "Regal" : shelves[r % 3];
            for (std::size_t k = 0; k + 1 < fields.size(); ++k) { // without Signatur
                const std::string& f = fields[k].text;
                utf8 += ';';
                if (f.find_first_of(";\"\r\n") == std::string::npos) {
                    utf8 += f;
                } else {
                    utf8 += '"';
                    for (char c : f)
                        utf8 += c == '"' ? std::string("\"\"") : std::string(1, c);
                    utf8 += '"';
                }
            }
            utf8 += "\r\n";
        }
        sheet = *kxtool::fromUtf8(utf8);
        writeFile(folder + "/sheet.csv", sheet);
    }
    ~Samples() { std::filesystem::remove_all(folder); }
};

Samples& samples() {
    static Samples s;
    return s;
}

void BM_AddSpreadsheetToDisk(benchmark::State& state) {
    Samples& s = samples();
    for (auto _ : state) {
        state.PauseTiming();
        if (kx({"gen", "0", s.folder + "/ADD.KXB", "--force"}) != 0)
            std::abort();
        state.ResumeTiming();
        if (kx({"import", s.folder + "/sheet.csv", s.folder + "/ADD.KXB", "--add"}) != 0)
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * 16379);
}
BENCHMARK(BM_AddSpreadsheetToDisk)->Unit(benchmark::kMillisecond);

void BM_DumpToNewLibraryOnDisk(benchmark::State& state) {
    Samples& s = samples();
    for (auto _ : state) {
        if (kx({"import", s.folder + "/dump.csv", s.folder + "/NEW.KXB", "--force"}) != 0)
            state.SkipWithError("import failed");
    }
    state.SetItemsProcessed(state.iterations() * 16379);
}
BENCHMARK(BM_DumpToNewLibraryOnDisk)->Unit(benchmark::kMillisecond);

void BM_AddSpreadsheetInMemory(benchmark::State& state) {
    Samples& s = samples();
    for (auto _ : state) {
        katalox::Library library;
        library.catalogue.newCatalogue();
        library.shelves.newShelfList();
        for (const auto& [name, code] :
             {std::pair{"Romane", "RO"}, std::pair{"Lyrik", "LY"}, std::pair{"Geschichte", "GE"}})
            if (library.shelves.insertShelf(katalox::makeShelf(name, code)) != katalox::Status::Ok)
                state.SkipWithError("shelf not inserted");
        kxtool::CsvImport::Options options;
        options.mode = kxtool::CsvImport::Mode::AddWorks;
        kxtool::CsvImport import(options);
        if (!import.run(s.sheet, library))
            state.SkipWithError("import failed");
        benchmark::DoNotOptimize(library.catalogue.collection());
    }
    state.SetItemsProcessed(state.iterations() * 16379);
}
BENCHMARK(BM_AddSpreadsheetInMemory)->Unit(benchmark::kMillisecond);

// One row of `length` bytes under a header, added to a library from a file:
// a shelf and delimiters (a field for each) or one quoted field that long.
// Both are refused. The file is read in pieces; a row runs across as many
// of them as it is long, and reading it must take time in proportion to its
// length: the bytes per second stay the same from 64 bytes to 16 MB.
void BM_OneLongRow(benchmark::State& state, bool quoted) {
    const auto length = static_cast<std::size_t>(state.range(0));
    char pattern[] = "/tmp/katalox-long-row-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    if (kx({"gen", "0", folder + "/LIB.KXB"}) != 0)
        std::abort();
    const std::string header = "Regal;Autoren;Titel;Jahr;Ort;Verlag\n";
    writeFile(folder + "/row.csv", quoted ? header + "Romane;\"" + std::string(length, 'x') +
                                                "\";Titel;1999;Ort;Verlag\n"
                                          : header + "Romane" + std::string(length, ';') + "\n");
    for (auto _ : state)
        if (kx({"import", folder + "/row.csv", folder + "/LIB.KXB", "--add"}) != 1)
            state.SkipWithError("the row was not refused");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(length));
    std::filesystem::remove_all(folder);
}
BENCHMARK_CAPTURE(BM_OneLongRow, delimiters, false)
    ->RangeMultiplier(4)
    ->Range(64, 16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OneLongRow, quoted_field, true)
    ->RangeMultiplier(4)
    ->Range(64, 16 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
