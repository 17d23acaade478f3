// A sideways wheel notch over a long report beside a vertical one: the party movements, 100,000 rows of
// figures of hundreds of millions (1,000 beside them), shown in Arabic in the program's look at the size a
// main window of 1600 by 1000 gives it. A repetition turns the wheel one notch over the report's rows, on and back by turns, and
// lets the window paint what the step left to paint (the pixels Qt moved, the cells that came into view,
// any the step left stale). Goal: a sideways notch at most 2 times a vertical one at 100,000 rows. Left
// out: the report's building and showing, and the later fitting of its columns (run before the timing).
#include "AccountingUI/framework/Appearance.h"
#include "AccountingUI/framework/Brand.h"
#include "AccountingUI/reports/PartiesController.h"
#include "LongRecords.h"
#include "SignedIn.h"

#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

enum class Way { sideways, vertical };

const QSize reportSize(1376, 787);

void notch(benchmark::State &state, Way way) {
    const Components::Schemas::PartyMovements records =
        bench::partyMovementsOf(int(state.range(0)), bench::largeAmountOf);
    ui::PartiesController screen(bench::signedIn->books, ui::PartiesController::Kind::movements,
                                 bench::signedIn->books->reportFilter(), {});
    screen.showMovements(records);
    // What the main window of 1600 by 1000 leaves the screen beside the sidebar, under its bars and the
    // tab's title (measured in the shell).
    screen.resize(reportSize);
    screen.QWidget::show();
    ui::Grid &grid = screen.grid();
    for (int turn = 0; turn < 200 && (turn < 5 || screen.isBusy || grid.fitsLater()); ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTableView *table = grid.table();
    QWidget *viewport = table->viewport();
    QScrollBar *bar = way == Way::sideways ? table->horizontalScrollBar() : table->verticalScrollBar();
    if (bar->maximum() <= 0) {
        state.SkipWithError("the report has no room to scroll that way");
        return;
    }
    // From the middle, where a notch either way scrolls.
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum() / 2);
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const QPointF at = viewport->rect().center();
    int turn = 0;
    int moved = 0;
    for (auto _ : state) {
        const int step = turn++ % 2 ? 120 : -120;
        const QPoint angle = way == Way::sideways ? QPoint(step, 0) : QPoint(0, step);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        const int before = bar->value();
        QApplication::sendEvent(viewport, &wheel);
        // The window paints what the step left to paint, as it would before the next notch.
        QCoreApplication::sendPostedEvents();
        moved += bar->value() != before;
    }
    if (moved < turn) {
        state.SkipWithError("a notch did not scroll");
        return;
    }
    if (grid.rows.size() < state.range(0))
        state.SkipWithError("rows missing");
}

void sidewaysNotch(benchmark::State &state) {
    notch(state, Way::sideways);
}

void verticalNotch(benchmark::State &state) {
    notch(state, Way::vertical);
}

BENCHMARK(sidewaysNotch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(verticalNotch)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
    const int status = bench::run(
        argc, argv,
        {{"sidewaysNotch/100000", "verticalNotch/100000", "sideways notch / vertical notch, 100,000 rows"},
         {"sidewaysNotch/100000", "verticalNotch/100000",
          "sideways notch / vertical notch, 100,000 rows, processor time", true}});
    bench::signedIn = nullptr;
    return status;
}
