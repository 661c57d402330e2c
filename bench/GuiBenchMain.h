#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

namespace katalox::bench {

// Runs the benchmarks the command line selects inside an application, on the
// offscreen platform unless one is set. `prepare` sets the application up and
// makes what the benchmarks share before any clock runs.
template <typename Prepare> int runGuiBenchmarks(int argc, char** argv, Prepare&& prepare) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepare(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace katalox::bench
