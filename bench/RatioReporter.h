#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace katalox::bench {

// A benchmark of the program beside the anchor it is held to, and the ratio
// of their times (or of a counter both report, such as peak memory) the
// program should stay within.
struct RatioGoal {
    std::string ours;
    std::string anchor;
    double most;
    std::string counter = {}; // empty: the times
};

// The console report, followed by each goal's ratio of the two figures measured
// in this run (the medians when the run repeats, otherwise the single
// figures). Goals whose benchmarks were filtered out are left out.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioGoal> goals);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::vector<RatioGoal> m_goals;
    // By benchmark, then by counter ("" for the time in seconds).
    std::map<std::string, std::map<std::string, double>> m_values;
    std::map<std::string, bool> m_fromMedian;
};

// Runs the benchmarks the command line selects, reporting the goals' ratios.
int runWithRatios(int argc, char** argv, std::vector<RatioGoal> goals);

} // namespace katalox::bench
