// A console reporter that prints the usual table, then ratios of benchmarks' times: real times, the CPU
// times of the thread that ran them (the main thread, for a benchmark of one thread), or a counter's
// values. It keeps what went wrong, so that the program can end with a failing status (`bench::run`,
// Main.h): a case that stopped with an error, a ratio that is no positive number, or, when every benchmark
// was asked for, a ratio of a benchmark or a statistic that never ran (a name mistyped).
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string measured;
        std::string baseline;
        std::string label;
        bool cpu = false;         // of the CPU times instead of the real times
        std::string counter = {}; // of this user counter's values instead of the times, when named
        std::string statistic =
            {}; // of this statistic of the repetitions instead of their median, when named
    };

    // Prints "`label` = time of `measured` / time of `baseline`" for each ratio.
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios(std::move(ratios)) {}
    RatioReporter(std::string measured, std::string baseline, std::string label)
        : RatioReporter({{std::move(measured), std::move(baseline), std::move(label)}}) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.error_occurred) {
                failures.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
            for (const auto &[name, counter] : run.counters)
                counters[name][run.benchmark_name()] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // With --benchmark_repetitions the ratio is of the medians, which a loaded machine moves least.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string filter = benchmark::GetBenchmarkFilter();
        const bool everyBenchmark = filter.empty() || filter == "." || filter == ".*" || filter == "all";
        for (const Ratio &ratio : ratios) {
            const auto &of = !ratio.counter.empty() ? counters[ratio.counter] : ratio.cpu ? cpuTimes : times;
            const double *measured = timeOf(of, ratio.measured, ratio.statistic);
            const double *baseline = timeOf(of, ratio.baseline, ratio.statistic);
            if (measured && baseline) {
                const double value = *measured / *baseline;
                std::cout << ratio.label << " = " << value << "\n";
                if (!std::isfinite(value) || value <= 0)
                    failures.push_back(ratio.label + " is no positive number");
            } else if (everyBenchmark && !failedAny(ratio)) {
                failures.push_back(ratio.label + ": no run named " +
                                   (measured ? ratio.baseline : ratio.measured) +
                                   (ratio.statistic.empty() ? "" : " with its " + ratio.statistic));
            }
        }
        for (const std::string &failure : failures)
            std::cerr << "FAILED " << failure << "\n";
    }

    // What went wrong, one line each; empty when every case ran and every ratio is a number.
    const std::vector<std::string> &failed() const { return failures; }

private:
    static const double *timeOf(const std::map<std::string, double> &times, const std::string &name,
                                const std::string &statistic) {
        // Repeated runs without the statistic asked for measure nothing under its name: no single run
        // stands for it. A run that was not repeated has no statistics at all and stands for itself.
        if (!statistic.empty() && times.count(name + "_median") && !times.count(name + "_" + statistic))
            return nullptr;
        for (const std::string &key : {statistic.empty() ? name + "_median" : name + "_" + statistic, name}) {
            const auto found = times.find(key);
            if (found != times.end())
                return &found->second;
        }
        return nullptr;
    }
    // Whether one side of the ratio is a case that stopped with an error, already counted.
    bool failedAny(const Ratio &ratio) const {
        for (const std::string &failure : failures)
            for (const std::string *name : {&ratio.measured, &ratio.baseline})
                if (failure.starts_with(*name + ": ") || failure.starts_with(*name + "_"))
                    return true;
        return false;
    }

    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    std::map<std::string, std::map<std::string, double>> counters; // by counter, then by run
    std::vector<std::string> failures;
};
