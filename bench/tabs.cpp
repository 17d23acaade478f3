// A tab switch in the real shell with 170 tabs open beside one with 10: Ctrl+Tab pressed on the main
// window, as the user presses it, and the window's work run until it has nothing posted left: the stage
// swaps the next tab's screen in, the strip moves its selection (scrolling to it when it is out of view) and
// the window paints. Goal: at most 2 times the time with 10 tabs.
//
// Both shells are open side by side (bench/ShellTabs.h: screens of ten kinds in turn, so that both meet the
// same kinds in the same order) and each iteration switches one tab in each, in turn (bench/Paired.h):
// timed one block after the other, the two cases met different loads. Every tab is shown once before
// the timing, so that what is timed is a switch to a screen already shown; the replies a screen shown
// again asks for come after the clock stops.
#include "Paired.h"
#include "ShellTabs.h"

#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Ctrl+Tab on the shell's window, and what it posted done.
void pressNextTab(ui::AppController &app) {
    QTest::keyClick(app.main, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The shell's window made the active one (untimed, as the user's window already is).
void activate(ui::AppController &app) {
    QApplication::setActiveWindow(app.main);
    QApplication::processEvents();
}

void tabSwitch(benchmark::State &state) {
    bench::Shell shells[2];
    const int counts[] = {10, 170};
    for (int side = 0; side < 2; ++side) {
        if (!shells[side].open(counts[side])) {
            state.SkipWithError("the screens did not open");
            return;
        }
        // Each tab shown once (the empty tab the company opened on among them).
        activate(*shells[side].app);
        for (qsizetype i = 0; i < shells[side].app->tabs.size(); ++i)
            pressNextTab(*shells[side].app);
        bench::settle();
        if (const auto [held, expected] = shells[side].documentsHeld(); held != expected) {
            state.SkipWithError("the documents did not open with their lines");
            return;
        }
    }
    bench::Paired sides;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            ui::AppController &app = *shells[side].app;
            activate(app);
            const ui::Tab *before = app.tab;
            sides.time(side, [&] { pressNextTab(app); });
            if (app.tab == before) {
                state.SkipWithError("Ctrl+Tab did not switch the tab");
                return;
            }
            // The replies of a screen shown again, untimed.
            QApplication::processEvents();
        }
        sides.endIteration(state);
    }
    sides.report(state, "10 tabs", "170 tabs");
}
BENCHMARK(tabSwitch)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    // A repetition opens its 180 screens afresh (about ten seconds): six of them.
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=6", "--benchmark_min_time=0.3"});
    return bench::runSignedIn(
        argc, argv, bench::tabRights,
        bench::pairedRatios("tabSwitch/manual_time", "10 tabs", "170 tabs", "170 tabs / 10 tabs"),
        testing_support::ScriptedReply::error(404, "notFound"), &bench::tabDocuments);
}
