// The result list of a search that finds every work of a full catalogue
// (16379 works) and the author list of the same library (every work adds an
// author of its own), from opening the dialog until it is drawn on the screen.
#include "bench/GuiBenchMain.h"
#include "core/Search.h"
#include "dialogs/ListenListeDialog.h"
#include "dialogs/SuchErgebnisDialog.h"
#include "platform/AppSetup.h"

#include "tests/printing/PrintSamples.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace katalox;

namespace {

const Library& fullLibrary() {
    static const Library library = testing::sampleLibrary(16379);
    return library;
}

// Shows the dialog, lets it paint once and closes it.
void showAndClose(QDialog& dialog) {
    dialog.show();
    dialog.repaint();
    QApplication::processEvents();
    dialog.hide();
}

void BM_SuchErgebnisEveryWork(benchmark::State& state) {
    const Library& lib = fullLibrary();
    Suchattribute none;
    none.clear();
    int lines = 0;
    for (auto _ : state) {
        SuchErgebnisDialog dialog(none, lib, {}, nullptr);
        if (!dialog.search())
            state.SkipWithError("nothing found");
        lines = dialog.result().count();
        showAndClose(dialog);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_SuchErgebnisEveryWork)->Unit(benchmark::kMillisecond);

void BM_ListenListeAuthors(benchmark::State& state) {
    const Library& lib = fullLibrary();
    int lines = 0;
    for (auto _ : state) {
        ListenListeDialog dialog(Listenart::Autoren, lib, {}, nullptr);
        if (!dialog.fill())
            state.SkipWithError("no authors");
        lines = dialog.list().count();
        showAndClose(dialog);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_ListenListeAuthors)->Unit(benchmark::kMillisecond);

// The parts of the core alone, for comparison: the search and the list that
// the dialogs show.
void BM_SearchEveryWorkCoreOnly(benchmark::State& state) {
    Suchattribute none;
    none.clear();
    for (auto _ : state) {
        Suchergebnis result;
        searchCatalogue(fullLibrary(), none, result);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SearchEveryWorkCoreOnly)->Unit(benchmark::kMillisecond);

void BM_FillAuthorListCoreOnly(benchmark::State& state) {
    for (auto _ : state) {
        Indexliste list;
        fillIndexList(Listenart::Autoren, fullLibrary(), list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_FillAuthorListCoreOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runGuiBenchmarks(argc, argv, [](QApplication& app) {
        applyCatalogueLook(app);
        fullLibrary();
    });
}
