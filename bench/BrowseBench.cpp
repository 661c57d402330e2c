// Browsing a full catalogue (16379 works) in the catalogue window: one step
// forward or back through the command, until the window has painted the work.
#include "bench/GuiBenchMain.h"
#include "mainwindow/Commands.h"
#include "mainwindow/MainWindow.h"
#include "platform/AppSetup.h"

#include "tests/printing/PrintSamples.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace katalox;

namespace {

MainWindow& window() {
    static const std::unique_ptr<MainWindow> w = [] {
        auto made = std::make_unique<MainWindow>();
        made->library() = testing::sampleLibrary(16379);
        made->shelfChoice().names = std::make_shared<SortedTextCollection>();
        made->setFileNames(QStringLiteral("/daten/voll.kxb"), QStringLiteral("/daten/VOLL.KXR"));
        made->currentWork().clear();
        made->updateCommands();
        made->show();
        QApplication::processEvents();
        return made;
    }();
    return *w;
}

// A hundred steps forward, a hundred back and so on, so that each step loads
// and shows another work.
void BM_BrowseStep(benchmark::State& state) {
    MainWindow& w = window();
    w.commands().execute(command::ErstesWerk);
    int step = 0;
    for (auto _ : state) {
        w.commands().execute(step++ % 200 < 100 ? command::Vorwaerts : command::Zurueck);
        w.repaint();
        QApplication::processEvents();
    }
    state.counters["position"] = w.library().catalogue.cataloguePosition().position;
}
BENCHMARK(BM_BrowseStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runGuiBenchmarks(argc, argv, [](QApplication& app) {
        applyCatalogueLook(app);
        window();
    });
}
