/*
 * Adds a table of ratios to the console report. ReportRuns keeps, for each run name, the real time
 * in seconds and every counter. After all runs, Finalize divides each goal's figure by its
 * anchor's and marks it met or MISSED against the aim. A median replaces the repetitions it
 * summarizes.
 */
#include "bench/RatioReporter.h"

#include <cstdio>
#include <utility>

namespace katalox::bench {

RatioReporter::RatioReporter(std::vector<RatioGoal> goals) : m_goals(std::move(goals)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Failed runs and runs with no iterations leave no figure.
        if (run.error_occurred || run.iterations == 0)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median)
            continue;
        const std::string name = run.run_name.str();
        // A median outweighs the single repetitions it was taken from.
        if (!median && m_fromMedian[name])
            continue;
        std::map<std::string, double>& values = m_values[name];
        // Adjusted real time is in the run's unit; dividing by the unit's multiplier gives
        // seconds, so 12 ms becomes 0.012.
        values[""] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [counter, value] : run.counters)
            values[counter] = value.value;
        m_fromMedian[name] = median;
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const RatioGoal& goal : m_goals) {
        const auto figure = [this, &goal](const std::string& name) -> double {
            const auto run = m_values.find(name);
            if (run == m_values.end())
                return 0;
            const auto value = run->second.find(goal.counter);
            return value == run->second.end() ? 0 : value->second;
        };
        const double ours = figure(goal.ours);
        const double anchor = figure(goal.anchor);
        // A goal with a missing figure is skipped, because its benchmark was filtered out or lacks
        // the counter. This also avoids dividing by zero.
        if (ours <= 0 || anchor <= 0)
            continue;
        if (!header) {
            std::printf("\n%-44s %-44s %7s %6s\n", "Benchmark", "Anchor", "Ratio", "Aim");
            header = true;
        }
        const double ratio = ours / anchor;
        const std::string what = goal.counter.empty() ? goal.ours : goal.ours + " " + goal.counter;
        // A ratio of 2.40 against an aim of 3.00 is met; the aim is an upper bound, with equality
        // included.
        std::printf("%-44s %-44s %7.2f %6.2f %s\n", what.c_str(), goal.anchor.c_str(), ratio,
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
