// A console reporter that prints the usual table, then ratios of benchmarks' times.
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
    };

    // Prints "`label` = time of `measured` / time of `baseline`" for each ratio.
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios(std::move(ratios)) {}
    RatioReporter(std::string measured, std::string baseline, std::string label)
        : RatioReporter({{std::move(measured), std::move(baseline), std::move(label)}}) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // With --benchmark_repetitions the ratio is of the medians, which a loaded machine moves least.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio &ratio : ratios) {
            const double *measured = timeOf(ratio.measured);
            const double *baseline = timeOf(ratio.baseline);
            if (measured && baseline)
                std::cout << ratio.label << " = " << *measured / *baseline << "\n";
        }
    }

private:
    const double *timeOf(const std::string &name) const {
        for (const std::string &key : {name + "_median", name}) {
            const auto found = times.find(key);
            if (found != times.end())
                return &found->second;
        }
        return nullptr;
    }

    std::vector<Ratio> ratios;
    std::map<std::string, double> times;
};
