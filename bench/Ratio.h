// A console reporter that prints the usual table, then ratios of benchmarks' times: real times, or the
// CPU times of the thread that ran them (the main thread, for a benchmark of one thread).
#pragma once

#include <benchmark/benchmark.h>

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
        bool cpu = false; // of the CPU times instead of the real times
    };

    // Prints "`label` = time of `measured` / time of `baseline`" for each ratio.
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios(std::move(ratios)) {}
    RatioReporter(std::string measured, std::string baseline, std::string label)
        : RatioReporter({{std::move(measured), std::move(baseline), std::move(label)}}) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // With --benchmark_repetitions the ratio is of the medians, which a loaded machine moves least.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio &ratio : ratios) {
            const auto &of = ratio.cpu ? cpuTimes : times;
            const double *measured = timeOf(of, ratio.measured);
            const double *baseline = timeOf(of, ratio.baseline);
            if (measured && baseline)
                std::cout << ratio.label << " = " << *measured / *baseline << "\n";
        }
    }

private:
    static const double *timeOf(const std::map<std::string, double> &times, const std::string &name) {
        for (const std::string &key : {name + "_median", name}) {
            const auto found = times.find(key);
            if (found != times.end())
                return &found->second;
        }
        return nullptr;
    }

    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};
