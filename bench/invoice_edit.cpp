// Typing a quantity into the last line of a 500-line counter sale (the figure typed, then taken with the
// offer prices and the totals) beside the same in line 10 of a 10-line sale, on the invoice screen in a
// shown window. Goal: the long sale costs at most 2 times the short one.
#include "AccountingUI/invoices/InvoiceController.h"
#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Lines of one item each, with a price, tax and two quantity offers.
kit::InvoiceDraft saleOf(int lines) {
    kit::InvoiceDraft draft(S::InvoiceKind::sale, kit::Day::today(), std::nullopt);
    draft.lines.clear();
    QList<S::OfferPrice> offers(2);
    offers[0].quantity = u"10"_s;
    offers[0].price = u"3.25"_s;
    offers[1].quantity = u"20"_s;
    offers[1].price = u"3"_s;
    for (int i = 0; i < lines; ++i) {
        kit::InvoiceDraft::Line line;
        line.itemId = u"i%1"_s.arg(i);
        line.code = u"C%1"_s.arg(i);
        line.name = u"صنف %1"_s.arg(i);
        line.unit = u"حبة"_s;
        line.quantity = kit::Decimal(3);
        line.price = kit::Amount::api(u"3.5");
        line.taxPercent = kit::Decimal(16);
        line.take(offers);
        draft.lines.append(line);
    }
    return draft;
}

void typeQuantity(benchmark::State &state, int lines) {
    ui::InvoiceController screen(bench::signedIn->books, S::InvoiceKind::sale, true, std::nullopt,
                                 saleOf(lines));
    screen.resize(1280, 720);
    screen.QWidget::show();
    QApplication::processEvents();
    QLineEdit *cell = screen.textField(ui::LineColumn::quantity, lines - 1);
    if (!cell) {
        state.SkipWithError("no cell editor");
        return;
    }
    cell->setFocus();
    const QStringList typed = {u"12.5"_s, u"3"_s};
    int i = 0;
    for (auto _ : state) {
        cell->setText(typed[i++ % 2]);
        screen.fieldTextChanged(cell);
        benchmark::DoNotOptimize(screen.commit(cell, false));
    }
    if (screen.total->text().isEmpty())
        state.SkipWithError("no totals");
}

void longSale(benchmark::State &state) {
    typeQuantity(state, 500);
}

void shortSale(benchmark::State &state) {
    typeQuantity(state, 10);
}

BENCHMARK(longSale)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortSale)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"sales.manage"_s, "longSale", "shortSale", "500 lines / 10 lines");
}
