// Two sides of a ratio timed in turn within every iteration of one benchmark, each side's real time and
// the window thread's processor time kept apart. On this kind of machine a core's speed moves by up to
// 1.7 times for seconds at a time, whatever the program does (two copies of one case pinned to one core
// follow each other's times repetition by repetition, while a copy on the core beside goes its own way),
// so that two cases timed in repetitions of their own, even interleaved, meet different speeds. Two sides
// a few milliseconds apart meet the same one: the ratio of each repetition holds where the sides' own
// times do not.
//
// Each repetition reports, per iteration, each side's real time ("ms <side>") and processor time
// ("cpu <side>"), and the ratio of the second side's real time to the first's over the repetition
// ("ratio"); its own time (manual) is the two sides' together.
#pragma once

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

class Paired {
public:
    // Times `run` as one turn of `side` (0 or 1).
    template <class Run> void time(int side, const Run &run) {
        const double cpu = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        add(side, real, threadSeconds() - cpu);
    }
    // A turn of `side` timed elsewhere (in a process of its own), in seconds.
    void add(int side, double real, double cpu) {
        sides[side].real += real;
        sides[side].cpu += cpu;
        iteration += real;
    }
    // Ends an iteration of the benchmark (registered with UseManualTime): its time is its turns'.
    void endIteration(benchmark::State &state) {
        state.SetIterationTime(iteration);
        iteration = 0;
    }
    // Puts the repetition's counters under the two sides' names. A side that took no time gives a
    // ratio that is no number, which fails the program's run.
    void report(benchmark::State &state, const std::string &first, const std::string &second) const {
        const double count = double(state.iterations());
        const std::string names[] = {first, second};
        for (int side = 0; side < 2; ++side) {
            state.counters["ms " + names[side]] = sides[side].real * 1000 / count;
            state.counters["cpu " + names[side]] = sides[side].cpu * 1000 / count;
        }
        state.counters["ratio"] = sides[1].real / sides[0].real;
    }

private:
    static double threadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }

    struct Side {
        double real = 0;
        double cpu = 0;
    };
    std::array<Side, 2> sides{};
    double iteration = 0;
};

// The ratio of a paired run (`run`, as Google Benchmark names it: ".../manual_time") three times: of the
// medians of the two sides' real times, of the least repetition's processor time of each side (the
// benchmark computes the statistic "least", bench::least) and the median of the repetitions' own ratios.
inline std::vector<RatioReporter::Ratio> pairedRatios(const std::string &run, const std::string &first,
                                                      const std::string &second, const std::string &label) {
    return {{"ms " + second, "ms " + first, label, false, {}, {}, run},
            {"cpu " + second, "cpu " + first, label + ", least processor time", false, {}, "least", run},
            {"ratio", {}, label + ", paired repetitions", false, {}, {}, run}};
}

} // namespace bench
