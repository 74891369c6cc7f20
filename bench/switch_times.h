// The times of a benchmark's switches, one per iteration: besides the mean the framework
// reports, the median, the slowest and the share over the goal (a busy machine's scheduler
// shows in the last two).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

class SwitchTimes {
public:
    explicit SwitchTimes(double goalSeconds) : goal_(goalSeconds) {}

    // One switch's time; also the iteration's time.
    void Add(benchmark::State& state, double seconds) {
        seconds_.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    // Adds median_ms, worst_ms and over_goal (the share of switches over the goal).
    void Report(benchmark::State& state) {
        if (seconds_.empty()) {
            return;
        }
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        const auto over = std::count_if(sorted.begin(), sorted.end(),
                                        [&](double seconds) { return seconds > goal_; });
        state.counters["median_ms"] = median * 1000;
        state.counters["worst_ms"] = sorted.back() * 1000;
        state.counters["over_goal"] = static_cast<double>(over) / static_cast<double>(n);
    }

private:
    const double goal_;
    std::vector<double> seconds_;
};
