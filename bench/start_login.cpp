// Start to the login window beside a bare Qt window of the same size: the shell's own cost of starting.
#include "AccountingUI/shell/AppController.h"
#include "AccountingUI/shell/Brand.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

namespace {

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BareWindow(benchmark::State &state) {
    for (auto _ : state) {
        QMainWindow window;
        window.resize(400, 330);
        window.show();
        settle();
    }
}
BENCHMARK(BareWindow)->Unit(benchmark::kMillisecond);

void StartToLogin(benchmark::State &state) {
    QSettings settings(QStringLiteral("AccountingBench"), QStringLiteral("start"));
    for (auto _ : state) {
        ui::AppController app(&settings);
        app.start();
        settle();
        benchmark::DoNotOptimize(app.plain.data());
    }
}
BENCHMARK(StartToLogin)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("AccountingBench"));
    QCoreApplication::setApplicationName(QStringLiteral("bench"));
    QApplication app(argc, argv);
    ui::applyAppearance(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
