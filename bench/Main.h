// What every benchmark program's main ends with: the benchmarks run with the ratio reporter, and the
// program's exit status says whether they measured anything. It is non-zero when an argument was not
// understood, when the filter matched no benchmark, when a case stopped with an error
// (`State::SkipWithError`), or when a ratio is no positive number, so that a benchmark that no longer
// measures what it claims fails its run (and the check of the test suite that runs its smallest case).
#pragma once

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Puts `defaults` before the command line's own arguments, so that a flag given there still holds (the
// last of a flag is the one that counts); argc and argv then name the joined list, kept for the program.
inline void putDefaults(int &argc, char **&argv, std::vector<std::string> defaults) {
    static std::vector<std::string> texts;
    static std::vector<char *> values;
    texts.assign(argv, argv + 1);
    texts.insert(texts.end(), defaults.begin(), defaults.end());
    texts.insert(texts.end(), argv + 1, argv + argc);
    values.clear();
    for (std::string &text : texts)
        values.push_back(text.data());
    values.push_back(nullptr);
    argc = int(texts.size());
    argv = values.data();
}

// Defaults for a benchmark whose cases are compared while the machine's load changes: many short
// repetitions of each case, run in a random order among the other cases', so that a busier moment falls
// on both sides of a ratio alike and the ratio of the medians holds from run to run.
inline const std::vector<std::string> interleaved = {"--benchmark_repetitions=15",
                                                     "--benchmark_enable_random_interleaving=true"};

// The least of a case's repetitions: what a busier moment adds to a repetition (a core taken, a cache
// emptied) the least leaves out, where a median still moves with how many repetitions met one.
inline double least(const std::vector<double> &values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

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
