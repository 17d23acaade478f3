// What the long screens' benchmarks share: the window each screen is shown in, and the timing of a
// screen handed its records and painted.
#pragma once

#include "AccountingUI/framework/Screen.h"
#include "Main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

// A long screen's two cases, 1,000 and 100,000 rows, with the least of their repetitions beside the median.
inline void longCases(benchmark::internal::Benchmark *cases) {
    cases->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", least);
}

// Shows the screen in a window of a firm's size and lets what its showing started settle.
inline void showWindow(ui::ScreenController &screen) {
    screen.resize(1240, 640);
    screen.QWidget::show();
    for (int turn = 0; turn < 50 && (turn < 5 || screen.isBusy); ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Hands the screen its records and paints it, once before the timing and then once a repetition.
template <class Screen, class Show>
void timeScreen(benchmark::State &state, Screen &screen, const Show &show) {
    show();
    showWindow(screen);
    show();
    screen.repaint();
    for (auto _ : state) {
        show();
        screen.repaint(); // the whole window, as a user sees it
    }
    if (screen.grid().rows.size() < state.range(0))
        state.SkipWithError("rows missing");
}

} // namespace bench
