// Committing one typed price in row 90,000 of a 100,000-item price table beside the same in row 900 of a
// 1,000-item table. A commit touches its row and the pending prices, never the whole table: goal at most
// 1.5 times the small table.
#include "AccountingUI/items/ItemPricesController.h"
#include "Offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

using Column = ui::ItemPricesController::Column;

QList<S::ItemSummary> itemsOf(int count) {
    QList<S::ItemSummary> made;
    made.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::ItemSummary item;
        item.id = u"item-"_s + QString::number(i);
        item.version = 1;
        item.code = QString::number(10000 + i);
        item.name = u"صنف رقم %1"_s.arg(i);
        item.isActive = true;
        item.prices.purchase = u"3.5"_s;
        item.prices.sale = u"5"_s;
        made.append(std::move(item));
    }
    return made;
}

// Each commit is a real change: the price goes back and forth between two values.
void commitIn(benchmark::State &state, int count, int row) {
    ui::ItemPricesController screen(nullptr);
    screen.items = itemsOf(count);
    screen.showRows();
    const QString typed[2] = {u"7.25"_s, u"8"_s};
    int turn = 0;
    for (auto _ : state) {
        const bool taken = screen.commit(typed[turn], Column::salePrice, row);
        turn ^= 1;
        benchmark::DoNotOptimize(taken);
    }
}

void largeTable(benchmark::State &state) {
    commitIn(state, 100000, 90000);
}

void smallTable(benchmark::State &state) {
    commitIn(state, 1000, 900);
}

BENCHMARK(largeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(smallTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv, {{"largeTable", "smallTable", "100,000 items / 1,000 items"}});
}
