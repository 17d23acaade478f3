// A fresh start of the program to its login window beside a fresh start of its limit: bench_label, a
// program of its own that links Qt Widgets alone and shows one Arabic label in the same font (the font
// database and the first shaping, which any window with Arabic text pays). Each start is timed from exec
// to the byte the started program writes once its window has painted, under the display server the
// benchmark runs under (xvfb-run). Goal: the login in at most 1.15 times the one-label program's time.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/shell/AppController.h"
#include "FirstPaint.h"
#include "Ratio.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Runs the program and times it from exec to the byte it writes once its window has painted.
double startSeconds(std::string program, std::string argument) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    char *arguments[] = {program.data(), argument.empty() ? nullptr : argument.data(), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    ::close(pipe[1]);
    char painted = 0;
    const bool read = spawned == 0 && ::read(pipe[0], &painted, 1) == 1;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    ::close(pipe[0]);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0)
        ::waitpid(pid, nullptr, 0);
    return read ? seconds : 0;
}

std::string self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

void timeStarts(benchmark::State &state, const std::string &program, const std::string &argument) {
    for (auto _ : state) {
        const double seconds = startSeconds(program, argument);
        if (seconds == 0) {
            state.SkipWithError("the started program did not paint");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void LabelProgram(benchmark::State &state) {
    timeStarts(state, (std::filesystem::path(self()).parent_path() / "bench_label").string(), {});
}

void StartToLogin(benchmark::State &state) {
    timeStarts(state, self(), "--child");
}

BENCHMARK(LabelProgram)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(StartToLogin)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The started program's side: the program's own start to its login window, ended once it painted.
int runChild() {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    int argc = 1;
    char name[] = "bench_start";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ui::applyAppearance(false);
    ui::useLanguage(kit::Texts::shared().language());
    QSettings settings;
    ui::AppController controller(&settings);
    FirstPaint watch;
    controller.start();
    return QApplication::exec();
}

} // namespace

int main(int count, char **arguments) {
    if (count == 2 && std::strcmp(arguments[1], "--child") == 0)
        return runChild();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("bench_start: no display server; run it under xvfb-run -a\n", stderr);
        return 1;
    }
    benchmark::Initialize(&count, arguments);
    RatioReporter reporter("StartToLogin/iterations:30/manual_time", "LabelProgram/iterations:30/manual_time",
                           "login / one-label program");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
