// Opening a grid of 100,000 and of 1,000,000 rows beside one of 1,000: the rows are handed over as a
// screen hands them (a list of its own, moved in), the grid reloads and the window paints its first
// screenful. Opening costs what the visible rows cost: goal, 100,000 rows in at most 1.2 times the time
// of 1,000.
#include "AccountingUI/framework/Grid.h"
#include "Ratio.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<ui::Grid::Row> rowsOf(int count) {
    QList<ui::Grid::Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({{QString::number(100000 + i), u"حساب رقم %1"_s.arg(i), u"1,250.500"_s, u"31/12/2024"_s},
                     i % 50 == 0,
                     i % 3,
                     std::nullopt});
    return rows;
}

void openGrid(benchmark::State &state) {
    const int count = int(state.range(0));
    const QList<ui::Grid::Row> prepared = rowsOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        QList<ui::Grid::Row> rows = prepared; // the screen's rows, ready display texts, its own list
        rows.detach();
        auto window = std::make_unique<QWidget>();
        window->resize(900, 600);
        state.ResumeTiming();
        auto grid = std::make_unique<ui::Grid>(
            QList<ui::Grid::Column>{{u"Code"_s, {}, ui::Grid::Kind::code, 110, true},
                                    {u"Name"_s, {}, ui::Grid::Kind::text, 300, true},
                                    {u"Balance"_s, {}, ui::Grid::Kind::amount, 130, true},
                                    {u"Date"_s, {}, ui::Grid::Kind::code, 100, true}},
            window.get());
        (new QVBoxLayout(window.get()))->addWidget(grid->scroll());
        window->show();
        grid->rows = std::move(rows);
        grid->reload();
        QImage shot = window->grab().toImage(); // paints what a user would see
        benchmark::DoNotOptimize(shot);
        state.PauseTiming();
        if (grid->table()->model()->rowCount() != count)
            state.SkipWithError("wrong row count");
        // Closing frees every row: not part of opening.
        window->hide();
        grid.reset();
        window.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(openGrid)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({{"openGrid/100000", "openGrid/1000", "100,000 rows / 1,000 rows"},
                            {"openGrid/1000000", "openGrid/1000", "1,000,000 rows / 1,000 rows"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
