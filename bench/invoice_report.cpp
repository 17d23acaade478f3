// A sales lines report of 100,000 rows beside one of 1,000, from the decoded table the server sent to the
// first painted grid: the report keeps the table, the grid takes its columns and formats the cells it shows
// (days, amounts, zero amounts empty, the totals row) as the window paints its first screenful. Goal: 100,000
// rows in at most 1.5 times the time of 1,000.
#include "AccountingUI/framework/Grid.h"
#include "Offscreen.h"
#include "records/Tables.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

S::TableView linesReport(int count) {
    S::TableView made;
    made.title = u"lines"_s;
    made.columns = {{u"Date"_s, S::CellKind::date, 10, std::nullopt},
                    {u"No."_s, S::CellKind::code, 7, std::nullopt},
                    {u"Party"_s, S::CellKind::text, 22, std::nullopt},
                    {u"Code"_s, S::CellKind::code, 10, std::nullopt},
                    {u"Item"_s, S::CellKind::text, 24, std::nullopt},
                    {u"Quantity"_s, S::CellKind::amount, 8, std::nullopt},
                    {u"Price"_s, S::CellKind::amount, 9, std::nullopt},
                    {u"Discount"_s, S::CellKind::amount, 8, std::nullopt},
                    {u"Amount"_s, S::CellKind::amount, 10, u"Sales"_s}};
    made.rows.reserve(count);
    for (int at = 0; at < count; ++at) {
        const QString day =
            u"2026-%1-%2"_s.arg(at % 12 + 1, 2, 10, QChar(u'0')).arg(at % 28 + 1, 2, 10, QChar(u'0'));
        made.rows.append(
            {{day, QString::number(1000 + at / 4), u"عميل %1"_s.arg(at % 700), u"A%1"_s.arg(at % 5000),
              u"مادة رقم %1"_s.arg(at % 5000), QString::number(at % 9 + 1), u"%1.250"_s.arg(at % 90 + 1),
              at % 4 == 0 ? u"0.5"_s : u"0"_s, u"%1.75"_s.arg(at % 900 + 10)},
             false,
             S::RowLink{u"salesInvoice"_s, QString::number(at)}});
    }
    made.totals = QList<QString>{{}, {}, {}, {}, {}, u"500000"_s, {}, u"12500"_s, u"45000000.5"_s};
    return made;
}

void openReport(benchmark::State &state) {
    const S::TableView prepared = linesReport(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        S::TableView decoded = prepared; // as the books hand it over: a table of the screen's own
        decoded.rows.detach();
        auto window = std::make_unique<QWidget>();
        window->resize(1200, 600);
        auto grid = std::make_unique<ui::Grid>(QList<ui::Grid::Column>{}, window.get());
        (new QVBoxLayout(window.get()))->addWidget(grid->scroll());
        window->show();
        state.ResumeTiming();
        // What the report screen does with a reply: keeps it and hands the grid its share.
        auto kept = std::make_shared<const S::TableView>(std::move(decoded));
        grid->showServed(kept, false);
        QImage shot = window->grab().toImage(); // paints what a user would see
        benchmark::DoNotOptimize(shot);
        state.PauseTiming();
        if (grid->rows.size() != prepared.rows.size() + 1)
            state.SkipWithError("wrong row count");
        window->hide();
        grid.reset();
        window.reset();
        kept.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(openReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(
        argc, argv, {{"openReport/100000", "openReport/1000", "lines report 100,000 / 1,000 rows"}});
}
