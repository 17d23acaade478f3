// What every benchmark program's main ends with: the benchmarks run with the ratio reporter, and the
// program's exit status says whether they measured anything. It is non-zero when an argument was not
// understood, when the filter matched no benchmark, when a case stopped with an error
// (`State::SkipWithError`), or when a ratio is no positive number, so that a benchmark that no longer
// measures what it claims fails its run (and the check of the test suite that runs its smallest case).
#pragma once

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Runs the benchmarks after `prepare` (what is built once, before anything is timed), prints each ratio
// and returns the program's exit status.
inline int run(int argc, char **argv, std::vector<RatioReporter::Ratio> ratios,
               const std::function<void()> &prepare = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (prepare)
        prepare();
    RatioReporter reporter(std::move(ratios));
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fputs("FAILED no benchmark matched the filter\n", stderr);
        return 1;
    }
    return reporter.failed().empty() ? 0 : 1;
}

} // namespace bench
