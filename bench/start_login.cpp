// Start to the login window beside its limit, a bare window showing one Arabic label in the same font
// (the font database and the first shaping, which any window with Arabic text pays), and beside a bare Qt
// window. Each in-process iteration makes the application object, shows the window and lets it paint, as a
// program start does after loading; the fresh-process figures run this program again and time it from
// exec to that first paint. Goal: the login window in at most 1.15 times the one-label window's time.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/Brand.h"
#include "Ratio.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

int argc = 1;
char name[] = "bench_start";
char *argv[] = {name, nullptr};

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// What each start shows; `app` exists already.
void showBare(QMainWindow &window) {
    window.resize(400, 330);
    window.show();
    settle();
}

void showArabicLabel(QMainWindow &window) {
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Sans UI")});
    font.setPointSizeF(10);
    QApplication::setFont(font);
    window.setCentralWidget(new QLabel(QStringLiteral("تسجيل الدخول إلى المحاسبة")));
    showBare(window);
}

void showLogin() {
    ui::applyAppearance(false);
    ui::useLanguage(kit::Texts::shared().language());
    QSettings settings;
    ui::AppController controller(&settings);
    controller.start();
    settle();
    benchmark::DoNotOptimize(controller.plain.data());
}

void BareWindow(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        QMainWindow window;
        showBare(window);
    }
}
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond);

void ArabicLabelWindow(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        QMainWindow window;
        showArabicLabel(window);
    }
}
BENCHMARK(ArabicLabelWindow)->Unit(benchmark::kMillisecond);

void StartToLogin(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        showLogin();
    }
}
BENCHMARK(StartToLogin)->Unit(benchmark::kMillisecond);

// Runs this program again as `bench_start --child=<what>` and times it from exec to the byte the child
// writes once its window has painted.
double freshStartSeconds(const char *what) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    std::string program = "/proc/self/exe";
    std::string child = std::string("--child=") + what;
    char *arguments[] = {program.data(), child.data(), nullptr};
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

void fresh(benchmark::State &state, const char *what) {
    for (auto _ : state) {
        const double seconds = freshStartSeconds(what);
        if (seconds == 0)
            state.SkipWithError("the child did not paint");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK_CAPTURE(fresh, ArabicLabelWindow, "label")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fresh, StartToLogin, "login")->UseManualTime()->Unit(benchmark::kMillisecond);

// The child's side: start, paint, say so, and leave without tearing anything down.
int runChild(const char *what) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (std::strcmp(what, "login") == 0)
        showLogin();
    else
        showArabicLabel(window);
    const char painted = '1';
    if (::write(STDOUT_FILENO, &painted, 1) != 1)
        return 1;
    _exit(0);
}

} // namespace

int main(int count, char **arguments) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    if (count == 2 && std::strncmp(arguments[1], "--child=", 8) == 0)
        return runChild(arguments[1] + 8);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&count, arguments);
    RatioReporter reporter({{"StartToLogin", "ArabicLabelWindow", "login / one-label window (in process)"},
                            {"fresh/StartToLogin/manual_time", "fresh/ArabicLabelWindow/manual_time",
                             "login / one-label window (fresh process)"},
                            {"ArabicLabelWindow", "BareWindow", "one-label window / bare window"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
