// Filling the HR report's grid rows from a 100,000-row advances reply (dates shown, amounts shown, zero
// amounts empty, the totals row), beside the same formatting of the same cells in a plain loop. Goal: at
// most 1.5 times the loop's time.
#include "AccountingKit/Formats.h"
#include "AccountingUI/framework/ReportFields.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "Offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// Built once, on the first call, and then shared by reference, so both cases format the same
// cells. Each case calls it ahead of its timed loop, which keeps the building out of the figures.
const S::TableView &advances() {
    static const S::TableView reply = [] {
        S::TableView made;
        made.title = u"advances"_s;
        made.columns = {{u"No."_s, S::CellKind::code, 6, std::nullopt},
                        {u"Date"_s, S::CellKind::date, 10, std::nullopt},
                        {u"Employee"_s, S::CellKind::text, 20, std::nullopt},
                        {u"Amount"_s, S::CellKind::amount, 10, std::nullopt},
                        {u"Paid"_s, S::CellKind::amount, 10, std::nullopt}};
        made.rows.reserve(100000);
        for (int at = 0; at < 100000; ++at) {
            // The day stops at 28 so that each month, February too, gets a real date: row 13 gives
            // 2025-02-14.
            const QString day =
                u"2025-%1-%2"_s.arg(at % 12 + 1, 2, 10, QChar(u'0')).arg(at % 28 + 1, 2, 10, QChar(u'0'));
            // The amount runs from 100.5 to 999.5 and is never zero; the paid figure is zero in
            // every third row. Row 3 holds 103.5 and 0, row 4 holds 104.5 and 25.
            made.rows.append({{QString::number(at + 1), day, u"موظف %1"_s.arg(at % 500),
                               u"%1.5"_s.arg(at % 900 + 100), at % 3 == 0 ? u"0"_s : u"25"_s},
                              false,
                              std::nullopt});
        }
        // Fixed texts, not sums of the rows above.
        made.totals = QList<QString>{QString(), QString(), QString(), u"55000000"_s, u"0"_s};
        return made;
    }();
    return reply;
}

void fillReport(benchmark::State &state) {
    const S::TableView &reply = advances();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::EmployeeReportController::rowsOf(reply));
}

// The same cells by hand, each kind's formatting called directly.
void plainLoop(benchmark::State &state) {
    const S::TableView &reply = advances();
    for (auto _ : state) {
        QList<QStringList> rows;
        // One more than the reply's rows, for the totals appended last.
        rows.reserve(reply.rows.size() + 1);
        for (const S::TableRow &row : reply.rows) {
            // Cells are read by position, so 3 and 4 must stay the two amount columns of
            // `advances`.
            const kit::Decimal amount = kit::Amount::api(row.cells[3]);
            const kit::Decimal paid = kit::Amount::api(row.cells[4]);
            rows.append({row.cells[0], ui::shownDay(row.cells[1]), row.cells[2],
                         amount.isZero() ? QString() : kit::Amount::show(amount),
                         paid.isZero() ? QString() : kit::Amount::show(paid)});
        }
        // Needs the totals to be set, as `advances` does.
        const QList<QString> &totals = *reply.totals;
        // No zero test here: unlike in the rows, a zero total is formatted too.
        rows.append({totals[0], totals[1], totals[2], kit::Amount::show(kit::Amount::api(totals[3])),
                     kit::Amount::show(kit::Amount::api(totals[4]))});
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(fillReport)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The first two names must match the functions registered above.
    return bench::runOffscreen(argc, argv, {{"fillReport", "plainLoop", "HR report rows / plain loop"}});
}
