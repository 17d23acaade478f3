// What the long screens' benchmarks share: the window each screen is shown in, and the timing of a
// screen of 100,000 rows beside the same screen of 1,000, each handed its records and painted.
#pragma once

#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/framework/Grid.h"
#include "AccountingUI/framework/Screen.h"
#include "Main.h"
#include "Paired.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

// A long screen's pair, 1,000 rows and 100,000, timed in turn (Paired.h), with the least of their
// repetitions beside the median.
inline void longCases(benchmark::internal::Benchmark *cases) {
    cases->Args({1000, 100000})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("least", least);
}

// The program's look, as its windows have it from the start: its style over Fusion (which paints a long
// scroll bar's slider once and copies it after) and the light palette.
inline void programLook() {
    static const bool applied = [] {
        ui::applyAppearance(false);
        return true;
    }();
    (void)applied;
}

// Shows the screen in a window of a firm's size and lets what its showing started settle.
inline void showWindow(ui::ScreenController &screen) {
    screen.resize(1240, 640);
    screen.QWidget::show();
    for (int turn = 0; turn < 50 && (turn < 5 || screen.isBusy); ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Times a screen of the case's first row count beside one of its second. `make(count, run)` makes the
// records of `count` rows and the screen, and calls `run(screen, grid, show)`, where `show` hands the
// screen its records. Each repetition makes both screens afresh and shows them; each iteration then
// hands each screen its records and paints its whole window, as a user sees it, the smaller first.
template <class Make> void timeScreens(benchmark::State &state, const Make &make) {
    programLook();
    const int counts[] = {int(state.range(0)), int(state.range(1))};
    make(counts[0], [&](ui::ScreenController &small, const ui::Grid &smallGrid, const auto &showSmall) {
        showSmall();
        showWindow(small);
        make(counts[1], [&](ui::ScreenController &large, const ui::Grid &largeGrid, const auto &showLarge) {
            showLarge();
            showWindow(large);
            showSmall();
            small.repaint();
            showLarge();
            large.repaint();
            Paired sides;
            for (auto _ : state) {
                sides.time(0, [&] {
                    showSmall();
                    small.repaint();
                });
                sides.time(1, [&] {
                    showLarge();
                    large.repaint();
                });
                sides.endIteration(state);
            }
            sides.report(state, std::to_string(counts[0]), std::to_string(counts[1]));
            if (smallGrid.rows.size() < counts[0] || largeGrid.rows.size() < counts[1])
                state.SkipWithError("rows missing");
        });
    });
}

} // namespace bench
