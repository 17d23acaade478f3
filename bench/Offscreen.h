// A main for the benchmarks that build widgets without signing in: the benchmarks run in an offscreen
// application, then each ratio is printed; the exit status is `bench::run`'s.
#pragma once

#include "Main.h"

#include <QApplication>

#include <functional>
#include <vector>

namespace bench {

// Runs the benchmarks after `prepare` (what is built once, before anything is timed), then prints each
// ratio.
inline int runOffscreen(int argc, char **argv, std::vector<RatioReporter::Ratio> ratios,
                        const std::function<void()> &prepare = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return run(argc, argv, std::move(ratios), prepare);
}

} // namespace bench
