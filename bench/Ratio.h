// A console reporter that prints the usual table, then the ratio of two benchmarks' times.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Prints "`label` = time of `measured` / time of `baseline`".
    RatioReporter(std::string measured, std::string baseline, std::string label)
        : measured(std::move(measured)), baseline(std::move(baseline)), label(std::move(label)) {}

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (times.count(measured) && times.count(baseline))
            std::cout << label << " = " << times[measured] / times[baseline] << "\n";
    }

private:
    std::string measured;
    std::string baseline;
    std::string label;
    std::map<std::string, double> times;
};
