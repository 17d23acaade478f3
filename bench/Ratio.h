// A console reporter that prints the usual table, then ratios of benchmarks' times: real times, the CPU
// times of the thread that ran them (the main thread, for a benchmark of one thread), a counter's
// values, or two counters of one run. It keeps what went wrong, so that the program can end with a failing
// status (`bench::run`, Main.h): a case that stopped with an error, a ratio that is no positive number, or,
// when every benchmark was asked for, a ratio of a benchmark or a statistic that never ran (a name mistyped).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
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
            {}; // of this statistic of the repetitions instead of their median, when named; "paired": the
                // median of the ratios of each side's n-th repetitions (see `paired`)
        std::string run = {}; // when named: `measured` and `baseline` are two counters of this run (its
                              // `statistic`, the median by default), or with no baseline, one counter alone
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
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) {
                repeated[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
                cpuRepeated[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
            }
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
            if (!ratio.run.empty()) {
                ofOneRun(ratio, everyBenchmark);
                continue;
            }
            const auto &of = !ratio.counter.empty() ? counters[ratio.counter] : ratio.cpu ? cpuTimes : times;
            // A run that was not repeated stands for itself in a paired ratio too.
            const bool pairs = ratio.statistic == "paired";
            const auto &repetitions = ratio.cpu ? cpuRepeated : repeated;
            const std::optional<double> pairedValue =
                pairs ? paired(repetitions, ratio.measured, ratio.baseline) : std::nullopt;
            const auto single = [&](const std::string &name) {
                return pairs && repetitions.count(name) ? nullptr
                                                        : timeOf(of, name, pairs ? "" : ratio.statistic);
            };
            const double *measured = single(ratio.measured);
            const double *baseline = single(ratio.baseline);
            if (pairedValue || (measured && baseline)) {
                print(ratio, pairedValue ? *pairedValue : *measured / *baseline);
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
    void print(const Ratio &ratio, double value) {
        std::cout << ratio.label << " = " << value << "\n";
        if (!std::isfinite(value) || value <= 0)
            failures.push_back(ratio.label + " is no positive number");
    }
    // A ratio of two counters of one run, or one counter's value.
    void ofOneRun(const Ratio &ratio, bool everyBenchmark) {
        const auto value = [&](const std::string &counter) -> const double * {
            const auto found = counters.find(counter);
            return found == counters.end() ? nullptr
                                           : timeOf(found->second, ratio.run,
                                                    ratio.statistic.empty() ? "median" : ratio.statistic);
        };
        const double *measured = value(ratio.measured);
        const double *baseline = ratio.baseline.empty() ? nullptr : value(ratio.baseline);
        if (measured && (baseline || ratio.baseline.empty()))
            print(ratio, baseline ? *measured / *baseline : *measured);
        else if (everyBenchmark && !failedAny(ratio))
            failures.push_back(ratio.label + ": no run named " + ratio.run + " with the counter " +
                               (measured ? ratio.baseline : ratio.measured));
    }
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
    // The median of the ratios of the two cases' repetitions taken in the order they ran, the first with the
    // first: with the repetitions of the cases interleaved, the n-th of each ran at about the same point
    // of the run, so that a pair met one state of the machine, where the medians of the two sides may each
    // fall in a different one (a repetition's time jumps by 1.4-1.6 times for seconds at a time on a loaded
    // machine). None without repetitions of both.
    static std::optional<double> paired(const std::map<std::string, std::vector<double>> &repetitions,
                                        const std::string &measured, const std::string &baseline) {
        const auto a = repetitions.find(measured), b = repetitions.find(baseline);
        if (a == repetitions.end() || b == repetitions.end())
            return std::nullopt;
        std::vector<double> quotients;
        for (size_t n = 0; n < a->second.size() && n < b->second.size(); ++n)
            quotients.push_back(a->second[n] / b->second[n]);
        if (quotients.empty())
            return std::nullopt;
        const size_t middle = quotients.size() / 2;
        std::nth_element(quotients.begin(), quotients.begin() + middle, quotients.end());
        double value = quotients[middle];
        if (quotients.size() % 2 == 0)
            value = (value + *std::max_element(quotients.begin(), quotients.begin() + middle)) / 2;
        return value;
    }
    // Whether one side of the ratio is a case that stopped with an error, already counted.
    bool failedAny(const Ratio &ratio) const {
        for (const std::string &failure : failures)
            for (const std::string *name : {&ratio.measured, &ratio.baseline, &ratio.run})
                if (!name->empty() && (failure.starts_with(*name + ": ") || failure.starts_with(*name + "_")))
                    return true;
        return false;
    }

    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    std::map<std::string, std::vector<double>> repeated; // each repetition's real time, in the order run
    std::map<std::string, std::vector<double>> cpuRepeated;
    std::map<std::string, std::map<std::string, double>> counters; // by counter, then by run
    std::vector<std::string> failures;
};
