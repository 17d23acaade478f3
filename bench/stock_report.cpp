// Showing a decoded stock report of 100,000 items in the items layout (the rows handed to the grid, the
// totals, the table painted) beside one of 1,000, on the report screen in a shown window. Goal: at most 1.5
// times the small report, since a cell is formatted only when the grid paints it.
#include "AccountingUI/stockreports/StockReportController.h"
#include "SignedIn.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

S::StockReport reportOf(int count) {
    S::StockReport report;
    report.count = count;
    report.totalQuantity = u"123456.5"_s;
    report.totalValue = u"9876543.25"_s;
    report.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::StockRow row;
        row.itemId = u"i%1"_s.arg(i);
        row.code = u"C-%1"_s.arg(10000 + i);
        row.name = u"مادة رقم %1"_s.arg(i);
        row.nameEn = u"Item %1"_s.arg(i);
        row.unit = u"حبة"_s;
        row.purchasePrice = u"2.125"_s;
        row.purchaseWithTax = u"2.465"_s;
        row.cost = u"2.2"_s;
        row.salePrice = u"3.5"_s;
        row.wholesalePrice = i % 3 ? u"3.1"_s : u"0"_s;
        row.taxPercent = u"16"_s;
        row.available = QString::number(i % 97);
        row.value = QString::number(i % 97 * 2) + u".2"_s;
        report.rows.append(std::move(row));
    }
    return report;
}

void showReport(benchmark::State &state, int count) {
    const S::StockReport report = reportOf(count);
    ui::StockReportController screen(bench::signedIn->books, S::StockLayout::items, kit::StockOptions(),
                                     bench::signedIn->books->reportFilter());
    screen.resize(1240, 640);
    screen.QWidget::show();
    QApplication::processEvents();
    for (auto _ : state) {
        screen.showReport(report);
        screen.table.table()->viewport()->repaint();
    }
    if (screen.table.rows.size() != count)
        state.SkipWithError("rows missing");
}

void report100000(benchmark::State &state) {
    showReport(state, 100000);
}
void report1000(benchmark::State &state) {
    showReport(state, 1000);
}

BENCHMARK(report100000)->Unit(benchmark::kMillisecond);
BENCHMARK(report1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"stock.view"_s, "report100000", "report1000",
                              "100,000 items / 1,000 items");
}
