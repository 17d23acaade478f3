// Typing a quantity into the last line of a 500-line stock voucher (the figure typed, then taken with its
// totals) beside the same in line 10 of a 10-line voucher, on the voucher screen in a shown window. Goal:
// the long voucher costs at most 2 times the short one.
#include "AccountingUI/stock/StockVoucherController.h"

#include "CellTyping.h"
#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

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

void typeQuantity(benchmark::State &state, int lines) {
    ui::StockVoucherController screen(bench::signedIn->books, S::StockVoucherKind::out, std::nullopt,
                                      voucherOf(lines));
    screen.resize(1240, 600);
    screen.QWidget::show();
    QApplication::processEvents();
    bench::typeQuantities(state, screen, screen.textField(ui::LineColumn::quantity, lines - 1));
    if (screen.total->text().isEmpty())
        state.SkipWithError("no totals");
}

void longVoucher(benchmark::State &state) {
    typeQuantity(state, 500);
}

void shortVoucher(benchmark::State &state) {
    typeQuantity(state, 10);
}

BENCHMARK(longVoucher)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortVoucher)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"stock.manage"_s, "longVoucher", "shortVoucher",
                              "500 lines / 10 lines");
}
