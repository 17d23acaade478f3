// Start to the login window beside start to a bare Qt window: each iteration makes the application object,
// shows the window and lets it paint, as a program start does after loading.
#include "AccountingKit/Texts.h"
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/Brand.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

int argc = 1;
char name[] = "bench_start";
char *argv[] = {name, nullptr};

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BareWindow(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(400, 330);
        window.show();
        settle();
    }
}
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond);

// The same with one line of text: the font database's start-up, which any window with text pays.
void BareWindowWithText(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("Accounting")));
        window.resize(400, 330);
        window.show();
        settle();
    }
}
BENCHMARK(BareWindowWithText)->Unit(benchmark::kMillisecond);

void StartToLogin(benchmark::State &state) {
    for (auto _ : state) {
        QApplication app(argc, argv);
        ui::applyAppearance(false);
        ui::useLanguage(kit::Texts::shared().language());
        QSettings settings;
        ui::AppController controller(&settings);
        controller.start();
        settle();
        benchmark::DoNotOptimize(controller.plain.data());
    }
}
BENCHMARK(StartToLogin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int count, char **arguments) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    benchmark::Initialize(&count, arguments);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
