// A sideways wheel notch over a long report beside a vertical one: the party movements, 100,000 rows of
// figures of hundreds of millions (1,000 beside them), shown in Arabic in the program's look at the size a
// main window of 1600 by 1000 gives it. Each iteration turns the wheel one notch over the rows of one
// report up or down, then of another sideways, each on and back by turns, and lets the window paint what
// the step left to paint (the pixels Qt moved, the cells that came into view, any the step left stale).
// Goal: a sideways notch at most 2 times a vertical one at 100,000 rows. Left out: the reports' building
// and showing, and the later fitting of their columns (run before the timing).
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/reports/PartiesController.h"
#include "LongRecords.h"
#include "Paired.h"
#include "SignedIn.h"

#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Way { sideways, vertical };

const QSize reportSize(1376, 787);

// The report shown, scrolled to its middle, turned a notch one way at a time, on and back by turns.
class Notches {
public:
    Notches(const Components::Schemas::PartyMovements &records, Way way)
        : screen(bench::signedIn->books, ui::PartiesController::Kind::movements,
                 bench::signedIn->books->reportFilter(), {}),
          way(way) {
        screen.showMovements(records);
        // What the main window of 1600 by 1000 leaves the screen beside the sidebar, under its bars and
        // the tab's title (measured in the shell).
        screen.resize(reportSize);
        screen.QWidget::show();
        ui::Grid &grid = screen.grid();
        for (int turn = 0; turn < 200 && (turn < 5 || screen.isBusy || grid.fitsLater()); ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        table = grid.table();
        bar = way == Way::sideways ? table->horizontalScrollBar() : table->verticalScrollBar();
        // From the middle, where a notch either way scrolls.
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum() / 2);
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
        QApplication::processEvents();
    }
    // What keeps the notches from measuring, if anything.
    const char *fault(qsizetype rows) {
        if (bar->maximum() <= 0)
            return "the report has no room to scroll that way";
        if (moved < turns)
            return "a notch did not scroll";
        if (screen.grid().rows.size() < rows)
            return "rows missing";
        return nullptr;
    }
    // One notch, and the window's paint of what the step left to paint (the pixels Qt moved, the cells
    // that came into view, any the step left stale), as it would paint before the next notch.
    void turn() {
        QWidget *viewport = table->viewport();
        const QPointF at = viewport->rect().center();
        const int step = turns++ % 2 ? 120 : -120;
        const QPoint angle = way == Way::sideways ? QPoint(step, 0) : QPoint(0, step);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        const int before = bar->value();
        QApplication::sendEvent(viewport, &wheel);
        QCoreApplication::sendPostedEvents();
        moved += bar->value() != before;
    }

private:
    ui::PartiesController screen;
    Way way;
    QTableView *table = nullptr;
    QScrollBar *bar = nullptr;
    int turns = 0;
    int moved = 0;
};

// A vertical notch and a sideways one over two reports of the same rows, in turn within every iteration
// (bench/Paired.h): a core's speed changes for seconds at a time, and timed in repetitions of their own
// the two ways met different speeds (the ratio of one commit went 1.75-2.52 from run to run).
void notches(benchmark::State &state) {
    const Components::Schemas::PartyMovements records =
        bench::partyMovementsOf(int(state.range(0)), bench::largeAmountOf);
    Notches vertical(records, Way::vertical);
    Notches sideways(records, Way::sideways);
    for (Notches *notches : {&vertical, &sideways})
        if (const char *fault = notches->fault(0)) {
            state.SkipWithError(fault);
            return;
        }
    bench::Paired sides;
    for (auto _ : state) {
        sides.time(0, [&] { vertical.turn(); });
        sides.time(1, [&] { sideways.turn(); });
        sides.endIteration(state);
    }
    sides.report(state, "vertical", "sideways");
    for (Notches *notches : {&vertical, &sideways})
        if (const char *fault = notches->fault(state.range(0))) {
            state.SkipWithError(fault);
            return;
        }
}

BENCHMARK(notches)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.2");
    bench::putDefaults(argc, argv, defaults);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::applyAppearance(false);
    ui::useLanguage(kit::Language::ar);
    bench::SignedIn setup(u"reports.view"_s, testing_support::ScriptedReply::error(404, "notFound"));
    bench::signedIn = &setup;
    // Each ratio three times, of the run's pairs: of the medians of the two ways' real times; of the least
    // repetition's processor time of the window thread each way; and the median of the repetitions' own
    // ratios, which the core's changing speed moves least.
    const std::string run = "notches/100000/manual_time";
    const std::string label = "sideways notch / vertical notch, 100,000 rows";
    const int status = bench::run(
        argc, argv,
        {{"ms sideways", "ms vertical", label, false, {}, {}, run},
         {"cpu sideways", "cpu vertical", label + ", least processor time", false, {}, "least", run},
         {"ratio", {}, label + ", paired repetitions", false, {}, {}, run}});
    bench::signedIn = nullptr;
    return status;
}
