// Opening a grid of 100,000 and of 1,000,000 rows beside one of 1,000: the rows are handed over as a
// screen hands them (a list of its own, moved in), the grid reloads and the window paints its first
// screenful. Opening costs what the visible rows cost: goal, 100,000 rows in at most 1.2 times the time
// of 1,000. The statement's grid also fits its reference and description columns to their texts after
// the load, as the statement does: the same goal, fitting included.
//
// The two sides of a ratio are opened in turn within every iteration (bench/Paired.h): a core's speed
// changes for seconds at a time, and timed in repetitions of their own the two sides met different
// speeds (the ratio of one commit went 0.93-1.32 from run to run). Each side's rows are copied and its
// window made before its timing, and its grid closed after it, untimed.
#include "AccountingUI/framework/Grid.h"
#include "Main.h"
#include "Paired.h"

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

QList<ui::Grid::Column> gridColumns() {
    return {{u"Code"_s, {}, ui::Grid::Kind::code, 110, true},
            {u"Name"_s, {}, ui::Grid::Kind::text, 300, true},
            {u"Balance"_s, {}, ui::Grid::Kind::amount, 130, true},
            {u"Date"_s, {}, ui::Grid::Kind::code, 100, true}};
}

// Opens a grid of `columns` in a window of `size` with the rows `prepared` holds, `fit` run after the load,
// timed as one turn of `side`; the copy of the rows, the window and the closing are not timed.
template <class Fit>
void openOnce(bench::Paired &sides, int side, benchmark::State &state, const QList<ui::Grid::Row> &prepared,
              const QList<ui::Grid::Column> &columns, QSize size, const Fit &fit) {
    QList<ui::Grid::Row> rows = prepared; // the screen's rows, ready display texts, its own list
    rows.detach();
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    std::unique_ptr<ui::Grid> grid;
    sides.time(side, [&] {
        grid = std::make_unique<ui::Grid>(columns, window.get());
        (new QVBoxLayout(window.get()))->addWidget(grid->scroll());
        window->show();
        grid->rows = std::move(rows);
        grid->reload();
        fit(*grid);
        QImage shot = window->grab().toImage(); // paints what a user would see
        benchmark::DoNotOptimize(shot);
    });
    if (grid->table()->model()->rowCount() != prepared.size())
        state.SkipWithError("wrong row count");
    // Closing frees every row: not part of opening.
    window->hide();
    grid.reset();
    window.reset();
}

// Opens the grid of the case's first row count and of its second in turn, `rowsOf(count)` making the
// rows of each.
template <class Rows, class Fit>
void openPair(benchmark::State &state, const Rows &rowsOf, const QList<ui::Grid::Column> &columns, QSize size,
              const Fit &fit) {
    const int counts[] = {int(state.range(0)), int(state.range(1))};
    const QList<ui::Grid::Row> prepared[] = {rowsOf(counts[0]), rowsOf(counts[1])};
    bench::Paired sides;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side)
            openOnce(sides, side, state, prepared[side], columns, size, fit);
        sides.endIteration(state);
    }
    sides.report(state, std::to_string(counts[0]), std::to_string(counts[1]));
}

void openGrid(benchmark::State &state) {
    openPair(state, rowsOf, gridColumns(), QSize(900, 600), [](ui::Grid &) {});
}

// The statement's nine columns, with references and descriptions of varied length.
QList<ui::Grid::Column> statementColumns() {
    using K = ui::Grid::Kind;
    return {{u"Date"_s, {}, K::code, 95, true},         {u"Number"_s, {}, K::code, 65, true},
            {u"Reference"_s, {}, K::text, 80, true},    {u"Type"_s, {}, K::text, 120, true},
            {u"Debit"_s, {}, K::amount, 115, true},     {u"Credit"_s, {}, K::amount, 115, true},
            {u"Description"_s, {}, K::text, 240, true}, {u"Balance"_s, {}, K::amount, 120, true},
            {u"Cost centre"_s, {}, K::text, 110, true}};
}

QList<ui::Grid::Row> statementRowsOf(int count) {
    QList<ui::Grid::Row> rows;
    rows.reserve(count + 1);
    rows.append({{u"31/12/2023"_s, {}, {}, u"رصيد افتتاحي"_s, {}, {}, {}, u"12,500.000"_s, {}}, true});
    const QString words = u"دفعة من العميل عن فاتورة المبيعات لشهر آذار مع خصم تعجيل الدفع والضريبة"_s;
    for (int i = 0; i < count; ++i) {
        const bool debit = i % 2 == 0;
        rows.append({{u"05/03/2024"_s, QString::number(1000 + i), u"REF-%1"_s.arg(i * 7919 % 100003),
                      u"فاتورة مبيعات"_s, debit ? u"1,250.500"_s : QString(),
                      debit ? QString() : u"980.250"_s, words.left(10 + i * 31 % (words.size() - 10)),
                      u"%1.000 مدين"_s.arg(12500 + i), i % 4 ? QString() : u"الفرع الرئيسي"_s}});
    }
    return rows;
}

void openStatement(benchmark::State &state) {
    openPair(state, statementRowsOf, statementColumns(), QSize(1100, 600), [](ui::Grid &grid) {
        grid.fitToContents({{2, 160}, {6, 400}});
    });
}

// A pair of row counts, timed in turn (Paired.h), with the least of its repetitions beside the median.
void pairs(benchmark::internal::Benchmark *cases, std::initializer_list<std::int64_t> counts) {
    for (const std::int64_t count : counts)
        cases->Args({1000, count});
    cases->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("least", bench::least);
}

BENCHMARK(openGrid)->Apply([](benchmark::internal::Benchmark *cases) { pairs(cases, {100000, 1000000}); });
BENCHMARK(openStatement)->Apply([](benchmark::internal::Benchmark *cases) { pairs(cases, {100000}); });

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.2");
    bench::putDefaults(argc, argv, defaults);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // Each ratio three times, of one pair's run: of the medians of the two sides' real times; of the
    // least repetition's processor time of the window thread on each side; and the median of the
    // repetitions' own ratios, which the core's changing speed moves least.
    const struct {
        const char *run, *count, *label;
    } cases[] = {{"openGrid/1000/100000/manual_time", "100000", "100,000 rows / 1,000 rows"},
                 {"openGrid/1000/1000000/manual_time", "1000000", "1,000,000 rows / 1,000 rows"},
                 {"openStatement/1000/100000/manual_time", "100000",
                  "statement of 100,000 lines / 1,000 lines, fitting included"}};
    std::vector<RatioReporter::Ratio> ratios;
    for (const auto &[run, count, label] : cases) {
        const std::string side = count;
        ratios.push_back({"ms " + side, "ms 1000", label, false, {}, {}, run});
        ratios.push_back({"cpu " + side,
                          "cpu 1000",
                          std::string(label) + ", least processor time",
                          false,
                          {},
                          "least",
                          run});
        ratios.push_back({"ratio", {}, std::string(label) + ", paired repetitions", false, {}, {}, run});
    }
    return bench::run(argc, argv, std::move(ratios));
}
