// Filling the asset register from a reply of 50,000 assets (thirteen cells a row, zeros empty, the totals
// row and the count) beside building the same texts in a plain loop. Goal: at most 1.5 times the loop.
#include "AccountingKit/Formats.h"
#include "AccountingUI/assets/AssetReportController.h"
#include "Offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

// Every value follows from the index, so each run fills the same register. The employee is left
// unset, so that cell comes out empty in plainLoop.
S::AssetReport replyOf(int count) {
    S::AssetReport reply;
    reply.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::AssetView view;
        view.id = u"asset-"_s + QString::number(i);
        view.number = i + 1;
        view.card.code = u"A-"_s + QString::number(10000 + i);
        view.card.name = u"أصل رقم %1"_s.arg(i);
        view.card.purchaseDate = u"2024-03-15"_s;
        // The cost repeats every 900 rows: row 899 gets 1899.250 and row 900 starts again at
        // 1000.250.
        view.card.cost = QString::number(1000 + i % 900) + u".250"_s;
        view.card.lifeYears = 5 + i % 10;
        view.card.assetType = u"Vehicle"_s;
        // Even rows keep no supplier, which exercises the missing-value path as well as the filled
        // one.
        if (i % 2)
            view.card.supplier = u"Supplier"_s;
        view.card.location = u"Amman"_s;
        // Every seventh row, from row 0, has zero depreciation here and in the monthly amount, so
        // both cells take the path that blanks a zero.
        view.yearly = i % 7 ? u"240.5"_s : u"0"_s;
        view.monthly = i % 7 ? u"20.04"_s : u"0"_s;
        view.accumulated = u"480"_s;
        view.net = u"520.25"_s;
        reply.rows.append(std::move(view));
    }
    // Fixed texts, filled in by position; plainLoop formats two of them and adds nothing up.
    reply.totals = {u"52000000"_s, u"12000000"_s, u"1000000"_s, u"24000000"_s, u"28000000"_s};
    return reply;
}

// Built on the first call and kept until the process ends, so both benchmarks read the same
// object.
const S::AssetReport &reply() {
    static const S::AssetReport made = replyOf(50000);
    return made;
}

// A zero gives an empty text: "0" becomes "", while "240.5" goes through Amount::show. The net
// cell of a row bypasses this, so a zero there would still be shown.
QString plainAmount(const QString &text) {
    const kit::Decimal value = kit::Amount::api(text);
    return value.isZero() ? QString() : kit::Amount::show(value);
}

// The rows are freed at the end of each iteration, inside the timed part, as in plainLoop.
void fillRegister(benchmark::State &state) {
    for (auto _ : state) {
        QList<ui::Grid::Row> rows = ui::AssetReportController::registerRows(reply());
        QString count = QString::number(reply().rows.size());
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(count);
    }
}

// The same thirteen texts a row, written out by hand.
void plainLoop(benchmark::State &state) {
    for (auto _ : state) {
        QList<ui::Grid::Row> rows;
        // One more than the assets, for the totals row appended last.
        rows.reserve(reply().rows.size() + 1);
        for (const S::AssetView &view : reply().rows) {
            const S::AssetCard &card = view.card;
            const std::optional<kit::Day> bought = kit::Day::fromIso(card.purchaseDate);
            rows.append(ui::Grid::Row{
                {card.code, card.name, bought ? bought->shown() : QString(),
                 card.assetType.value_or(QString()), card.supplier.value_or(QString()),
                 card.location.value_or(QString()), card.employee.value_or(QString()), plainAmount(card.cost),
                 card.lifeYears ? QString::number(*card.lifeYears) : QString(), plainAmount(view.yearly),
                 plainAmount(view.monthly), plainAmount(view.accumulated),
                 kit::Amount::show(kit::Amount::api(view.net))}});
        }
        // Thirteen empty cells, so the totals can be set by index: 7 is the cost column and 12 the
        // net, matching the order of the cells above.
        QStringList totals(13);
        totals[7] = plainAmount(reply().totals.cost);
        totals[12] = plainAmount(reply().totals.net);
        rows.append(ui::Grid::Row{totals, true});
        QString count = QString::number(reply().rows.size());
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(count);
    }
}

BENCHMARK(fillRegister)->Unit(benchmark::kMillisecond);
BENCHMARK(plainLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The names must match the registered benchmarks; the first is divided by the second.
    return bench::runOffscreen(argc, argv, {{"fillRegister", "plainLoop", "register / plain loop"}},
                               [] { reply(); });
}
