// A main for the benchmarks that build widgets without signing in: the benchmarks run in an offscreen
// application, then each ratio is printed.
#pragma once

#include "Ratio.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace bench {

// Runs the benchmarks after `prepare` (what is built once, before anything is timed), then prints each
// ratio.
inline int runOffscreen(int argc, char **argv, std::vector<RatioReporter::Ratio> ratios,
                        const std::function<void()> &prepare = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (prepare)
        prepare();
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
