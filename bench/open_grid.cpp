// Opening a grid of 100,000 and of 1,000,000 rows beside one of 1,000: the rows are handed over as a
// screen hands them (a list of its own, moved in), the grid reloads and the window paints its first
// screenful. Opening costs what the visible rows cost: goal, 100,000 rows in at most 1.2 times the time
// of 1,000. The statement's grid also fits its reference and description columns to their texts after
// the load, as the statement does: the same goal, fitting included.
#include "AccountingUI/framework/Grid.h"
#include "Main.h"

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
    const int count = int(state.range(0));
    const QList<ui::Grid::Row> prepared = statementRowsOf(count);
    for (auto _ : state) {
        state.PauseTiming();
        QList<ui::Grid::Row> rows = prepared;
        rows.detach();
        auto window = std::make_unique<QWidget>();
        window->resize(1100, 600);
        state.ResumeTiming();
        auto grid = std::make_unique<ui::Grid>(statementColumns(), window.get());
        (new QVBoxLayout(window.get()))->addWidget(grid->scroll());
        window->show();
        grid->rows = std::move(rows);
        grid->reload();
        grid->fitToContents({{2, 160}, {6, 400}});
        QImage shot = window->grab().toImage();
        benchmark::DoNotOptimize(shot);
        state.PauseTiming();
        if (grid->table()->model()->rowCount() != count + 1)
            state.SkipWithError("wrong row count");
        window->hide();
        grid.reset();
        window.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(openGrid)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(openStatement)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    return bench::run(argc, argv,
                      {{"openGrid/100000", "openGrid/1000", "100,000 rows / 1,000 rows"},
                       {"openGrid/1000000", "openGrid/1000", "1,000,000 rows / 1,000 rows"},
                       {"openStatement/100000", "openStatement/1000",
                        "statement of 100,000 lines / 1,000 lines, fitting included"}});
}
