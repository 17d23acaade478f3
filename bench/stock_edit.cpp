// Typing a quantity into the last line of a 500-line stock voucher (the figure typed, then taken with its
// totals) beside the same in line 10 of a 10-line voucher, on the voucher screen in a shown window. Goal:
// the long voucher costs at most 2 times the short one. Both vouchers are shown side by side and each
// iteration types into each, in turn (bench/CellTyping.h).
#include "AccountingUI/stock/StockVoucherController.h"

#include "CellTyping.h"
#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Lines of one item each, with prices and tax, as a voucher read from a file holds them.
kit::StockDraft voucherOf(int lines) {
    kit::StockDraft draft(S::StockVoucherKind::out, kit::Day::today(), std::nullopt);
    draft.lines.clear();
    for (int i = 0; i < lines; ++i) {
        kit::StockDraft::Line line;
        line.itemId = u"i%1"_s.arg(i);
        line.code = u"C%1"_s.arg(i);
        line.name = u"صنف %1"_s.arg(i);
        line.unit = u"حبة"_s;
        line.quantity = kit::Decimal(3);
        line.cost = kit::Amount::api(u"2.125");
        line.sale = kit::Amount::api(u"3.5");
        line.taxPercent = kit::Decimal(16);
        draft.lines.append(line);
    }
    return draft;
}

// The last line's quantity of a voucher of 10 lines and of one of 500, in turn.
void typeQuantity(benchmark::State &state) {
    const int sizes[] = {10, 500};
    std::array<std::unique_ptr<ui::StockVoucherController>, 2> screens;
    std::array<QLineEdit *, 2> cells{};
    for (int side = 0; side < 2; ++side) {
        screens[side] = std::make_unique<ui::StockVoucherController>(
            bench::signedIn->books, S::StockVoucherKind::out, std::nullopt, voucherOf(sizes[side]));
        screens[side]->resize(1240, 600);
        screens[side]->QWidget::show();
        QApplication::processEvents();
        cells[side] = screens[side]->textField(ui::LineColumn::quantity, sizes[side] - 1);
    }
    bench::typeInTurn(state, {screens[0].get(), screens[1].get()}, cells, "10 lines", "500 lines");
    for (const auto &screen : screens)
        if (screen->total->text().isEmpty())
            state.SkipWithError("no totals");
}

BENCHMARK(typeQuantity)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=10"});
    return bench::runSignedIn(
        argc, argv, u"stock.manage"_s,
        bench::pairedRatios("typeQuantity/manual_time", "10 lines", "500 lines", "500 lines / 10 lines"));
}
