// The library report of a full catalogue (16379 works, 5460 pages) on the
// recording device (calls counted, not kept) and written to a PDF file.
#include "DefaultPrinter.h"
#include "RecordingPrinterDevice.h"
#include "WorkReports.h"

#include "PrintSamples.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

using namespace katalox;

namespace {

constexpr int kFullCatalogue = 16379;

// One library per size, made once.
const Library& libraryOf(int works) {
    static std::map<int, std::unique_ptr<Library>> libraries;
    auto& library = libraries[works];
    if (!library)
        library = std::make_unique<Library>(test::sampleLibrary(works));
    return *library;
}

void BM_LibraryReportRecording(benchmark::State& state) {
    const Library& library = libraryOf(static_cast<int>(state.range(0)));
    long long pages = 0;
    long long texts = 0;
    for (auto _ : state) {
        PrintContext context;
        context.openPrinter = [&]() -> std::unique_ptr<PrinterDevice> {
            auto device = std::make_unique<RecordingPrinterDevice>();
            device->setSink([&](const PrintCall& c) {
                pages += c.kind == PrintCall::Kind::StartPage;
                texts += c.kind == PrintCall::Kind::TextOut;
            });
            return device;
        };
        if (printLibraryReport(context, library) != PrintOutcome::Finished)
            state.SkipWithError("the report did not finish");
    }
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["texts"] = static_cast<double>(texts) / static_cast<double>(state.iterations());
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LibraryReportRecording)
    ->Arg(kFullCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Run it with a tenth of the catalogue too: peak memory must not follow the
// number of pages.
void BM_LibraryReportPdf(benchmark::State& state) {
    const int works = static_cast<int>(state.range(0));
    const Library& library = libraryOf(works);
    QTemporaryDir dir;
    const std::string path = dir.filePath("bibliothek.pdf").toStdString();
    const ScopedPrinterProfile profile("Datei,PDF," + path);
    long long pages = 0;
    for (auto _ : state) {
        if (printLibraryReport(PrintContext{}, library) != PrintOutcome::Finished)
            state.SkipWithError("the report did not finish");
        pages += (works + 2) / 3;
    }
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] =
        static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
}
BENCHMARK(BM_LibraryReportPdf)
    ->Arg(kFullCatalogue / 10)
    ->Arg(kFullCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
