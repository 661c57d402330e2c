// The library report of a full catalogue (16379 works, 5460 pages) on the
// recording device (calls counted, not kept) and written to a PDF file.
#include "bench/GuiBenchMain.h"
#include "platform/DefaultPrinter.h"
#include "printing/WorkReports.h"
#include "tests/support/RecordingPrinterDevice.h"

#include "tests/printing/PrintSamples.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

using namespace katalox;

namespace {

constexpr int kFullCatalogue = 16379;

// One library per size, made once.
const Library& libraryOf(int works) {
    // Libraries are kept by size for the whole process, so each size is generated once and its
    // building stays outside every timed loop. The unique_ptr keeps each Library at a fixed
    // address for the references handed out.
    static std::map<int, std::unique_ptr<Library>> libraries;
    auto& library = libraries[works];
    if (!library)
        library = std::make_unique<Library>(katalox::testing::sampleLibrary(works));
    return *library;
}

void BM_LibraryReportRecording(benchmark::State& state) {
    const Library& library = libraryOf(static_cast<int>(state.range(0)));
    long long pages = 0;
    long long texts = 0;
    for (auto _ : state) {
        PrintContext context;
        // Every device the report opens adds its StartPage and TextOut calls to pages and texts,
        // which sum over all iterations.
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
    // The totals are divided by the iterations, giving pages and texts per report.
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["texts"] = static_cast<double>(texts) / static_cast<double>(state.iterations());
    // kIsRate divides the total by the measured time, giving pages per second.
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
    // The profile is built from path and held for the whole loop; pdf_MB reads the size of the
    // file at path afterwards.
    const ScopedPrinterProfile profile("Datei,PDF," + path);
    long long pages = 0;
    for (auto _ : state) {
        if (printLibraryReport(PrintContext{}, library) != PrintOutcome::Finished)
            state.SkipWithError("the report did not finish");
        // Pages are counted, not observed: works / 3 rounded up, so 16379 works give 5460 pages
        // and 1637 works give 546.
        pages += (works + 2) / 3;
    }
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["pdf_MB"] =
        static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
}
// The arguments 1637 and 16379 compare a tenth of the catalogue with the full one, with one
// iteration each, since each iteration prints a whole report.
BENCHMARK(BM_LibraryReportPdf)
    ->Arg(kFullCatalogue / 10)
    ->Arg(kFullCatalogue)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The floor: the same texts drawn by a bare QPainter loop into a PDF. The
// texts are taken from the report on the recording device beforehand and kept
// in memory (this one only).
void BM_BareQPainterPdf(benchmark::State& state) {
    // A recorded call is either a page start (newPage, with x, y and text unused) or a text at
    // device coordinates.
    struct Drawn {
        int x;
        int y;
        QString text;
        bool newPage;
    };
    std::vector<Drawn> drawn;
    PrintContext context;
    context.openPrinter = [&]() -> std::unique_ptr<PrinterDevice> {
        auto device = std::make_unique<RecordingPrinterDevice>(
            RecordingPrinterDevice::Setup{{2479, 3508}, {50, 0, 30}, false});
        device->setSink([&](const PrintCall& c) {
            if (c.kind == PrintCall::Kind::StartPage)
                drawn.push_back({0, 0, QString(), true});
            else if (c.kind == PrintCall::Kind::TextOut)
                drawn.push_back({c.x, c.y, QString::fromLatin1(c.text), false});
        });
        return device;
    };
    // The recording runs once before the timed loop, so only the replay into the PDF is measured.
    printLibraryReport(context, libraryOf(kFullCatalogue));

    QTemporaryDir dir;
    for (auto _ : state) {
        // A fresh printer in each iteration writes bare.pdf anew.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(300);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(dir.filePath(QStringLiteral("bare.pdf")));
        QPainter painter(&printer);
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPixelSize(50);
        painter.setFont(font);
        // drawText puts its point on the baseline, so the ascent is added to the recorded y, which
        // is taken as the top of the text.
        const int ascent = QFontMetrics(font, &printer).ascent();
        bool firstPage = true;
        for (const Drawn& d : drawn) {
            if (d.newPage) {
                // std::exchange returns the old flag. The first page start only clears it, because
                // the printer already stands on a page; each later one begins a new page.
                if (!std::exchange(firstPage, false))
                    printer.newPage();
            } else {
                painter.drawText(QPointF(d.x, d.y + ascent), d.text);
            }
        }
        // Ending the painter finishes the PDF inside the timed loop.
        painter.end();
    }
}
BENCHMARK(BM_BareQPainterPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return katalox::bench::runGuiBenchmarks(argc, argv, [](QApplication&) {});
}
