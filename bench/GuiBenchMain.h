#pragma once

#include "platform/AppSetup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace katalox::bench {

// Runs the benchmarks the command line selects inside an application with the
// program's look, on the offscreen platform unless one is set. `prepare`
// makes what they share before any clock runs.
template <typename Prepare> int runGuiBenchmarks(int argc, char** argv, Prepare&& prepare) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyCatalogueLook(app);
    prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace katalox::bench
