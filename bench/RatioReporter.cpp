#include "bench/RatioReporter.h"

#include <cstdio>
#include <utility>

namespace katalox::bench {

RatioReporter::RatioReporter(std::vector<RatioGoal> goals) : m_goals(std::move(goals)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.iterations == 0)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        const std::string name = run.run_name.str();
        // A median outweighs the single repetitions it was taken from.
        if (!median && m_fromMedian[name])
            continue;
        m_seconds[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_fromMedian[name] = median;
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const RatioGoal& goal : m_goals) {
        const auto ours = m_seconds.find(goal.ours);
        const auto anchor = m_seconds.find(goal.anchor);
        if (ours == m_seconds.end() || anchor == m_seconds.end() || anchor->second <= 0)
            continue;
        if (!header) {
            std::printf("\n%-32s %-34s %7s %6s\n", "Benchmark", "Anchor", "Ratio", "Aim");
            header = true;
        }
        const double ratio = ours->second / anchor->second;
        std::printf("%-32s %-34s %7.2f %6.2f %s\n", goal.ours.c_str(), goal.anchor.c_str(), ratio,
                    goal.most, ratio <= goal.most ? "met" : "MISSED");
    }
    std::fflush(stdout);
}

int runWithRatios(int argc, char** argv, std::vector<RatioGoal> goals) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(goals));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace katalox::bench
