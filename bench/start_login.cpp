// A fresh start of the program to its login window (bench_login, started as app/main.cpp starts the
// program) beside a fresh start of its limit: bench_label, a program of its own that links Qt Widgets alone
// and shows one Arabic label in the same font (the font database and the first shaping, which any window
// with Arabic text pays). Each start is timed from exec to the byte the started program writes once the X
// server has its window's first frame (FirstPaint.h), under the X server the benchmark runs under
// (bench/on-xvfb). The benchmark holds a connection to that server throughout, as a user's desktop holds
// its display: an X server left by its last client resets, and every start after it would pay for that.
// Goal: the login in at most 1.15 times the one-label program's time.
//
// `--starts=N` sets how many starts make one repetition of each (10 unless told). Each program is started
// in 15 repetitions, the repetitions of the two in a random order (bench::interleaved), so that the
// machine's changing load falls on both alike; the ratio is of the medians.
#include "Child.h"
#include "Main.h"

#include <QElapsedTimer>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <xcb/xcb.h>

namespace {

// A start timed from exec to the byte the program writes once the display has its first frame, and the
// CPU time the program took (all its threads, to its exit right after that byte).
struct Start {
    double seconds = 0; // 0 when it wrote no byte or failed
    double cpuSeconds = 0;
};

Start startOf(const std::string &program) {
    QElapsedTimer clock;
    clock.start();
    bench::Child child(program, {});
    const bool shown = child.firstByte();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const bool ended = child.wait();
    return {ended && shown ? seconds : 0, child.cpuSeconds()};
}

void timeStarts(benchmark::State &state, const char *program) {
    const std::filesystem::path path =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
    double cpu = 0;
    for (auto _ : state) {
        const Start start = startOf(path.string());
        if (start.seconds == 0) {
            state.SkipWithError("the started program did not show its first frame");
            break;
        }
        state.SetIterationTime(start.seconds);
        cpu += start.cpuSeconds;
    }
    // Its own CPU a start, which a loaded machine moves less than the time to the frame.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int count, char **arguments) {
    std::vector<std::string> defaults = bench::interleaved;
    defaults.insert(defaults.begin(), "--starts=10");
    bench::putDefaults(count, arguments, defaults);
    int starts = 10;
    int kept = 1;
    for (int i = 1; i < count; ++i) {
        if (std::strncmp(arguments[i], "--starts=", 9) == 0)
            starts = std::atoi(arguments[i] + 9);
        else
            arguments[kept++] = arguments[i];
    }
    count = kept;
    if (starts < 1) {
        std::fputs("bench_start: --starts takes a number of starts above 0\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_start: no X server (DISPLAY is unset); run it under bench/on-xvfb\n", stderr);
        return 1;
    }
    // Held until the program ends, so that no start ends the server's last connection.
    xcb_connection_t *const holder = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(holder)) {
        std::fputs("bench_start: the X server named by DISPLAY could not be reached\n", stderr);
        return 1;
    }
    // The started programs draw on that server, whatever platform the environment names.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const char *program : {"bench_label", "bench_login"})
        benchmark::RegisterBenchmark(program, timeStarts, program)
            ->Iterations(starts)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    const std::string runs = "/iterations:" + std::to_string(starts) + "/manual_time";
    const int status = bench::run(count, arguments,
                                  {{"bench_login" + runs, "bench_label" + runs, "login / one-label program"},
                                   {"bench_login" + runs, "bench_label" + runs,
                                    "login / one-label program, CPU a start", false, "cpu_ms"}});
    xcb_disconnect(holder);
    return status;
}
