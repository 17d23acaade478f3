// Typing a quantity into the last line of a 500-line counter sale (the figure typed key by key, then Tab
// takes it with the offer prices and the totals) beside the same in line 10 of a 10-line sale, on the
// invoice screen in a shown window, the two typed in turn within every iteration (bench/Paired.h). Goal:
// the long sale costs at most 2 times the short one.
#include "AccountingUI/framework/keys/OpeningInput.h"
#include "AccountingUI/invoices/InvoiceController.h"
#include "Main.h"
#include "Paired.h"
#include "SignedIn.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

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

// A sale of `lines` lines in a shown window, the quantity cell of its last line the one typed into.
struct Sale {
    explicit Sale(int lines)
        : lines(lines),
          screen(bench::signedIn->books, S::InvoiceKind::sale, true, std::nullopt, saleOf(lines)) {
        screen.resize(1280, 720);
        screen.QWidget::show();
        // Typed into once it has opened: keys typed meanwhile would wait for its opening's reads.
        QDeadlineTimer opening(10000);
        QApplication::processEvents();
        while (ui::isOpening(screen) && !opening.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QLineEdit *cell() { return screen.textField(ui::LineColumn::quantity, lines - 1); }
    // The user comes to the cell (untimed): its window active, the cell's text selected as Tab leaves it.
    QLineEdit *reach() {
        QApplication::setActiveWindow(&screen);
        QLineEdit *at = cell();
        if (at) {
            at->setFocus(Qt::TabFocusReason);
            at->selectAll();
        }
        return at;
    }
    const int lines;
    ui::InvoiceController screen;
};

// Each iteration types a quantity into the short sale's cell, then into the long one's, key by key, and
// Tab takes it (the offer prices and the totals follow), the window's posted work done before the clock
// stops. The two figures alternate so that every round changes the line.
void typeQuantity(benchmark::State &state) {
    Sale sales[] = {Sale(10), Sale(500)};
    const QStringList typed = {u"12.5"_s, u"3"_s};
    bench::Paired sides;
    int round = 0;
    for (auto _ : state) {
        const QString figure = typed[round++ % 2];
        for (int side = 0; side < 2; ++side) {
            QLineEdit *cell = sales[side].reach();
            if (!cell || QApplication::focusWidget() != cell) {
                state.SkipWithError("the quantity cell takes no focus");
                return;
            }
            sides.time(side, [&] {
                QTest::keyClicks(cell, figure);
                QTest::keyClick(cell, Qt::Key_Tab);
                QApplication::processEvents();
            });
        }
        sides.endIteration(state);
    }
    sides.report(state, "10 lines", "500 lines");
    for (Sale &sale : sales) {
        const QLineEdit *cell = sale.cell();
        if (!cell || sale.screen.total->text().isEmpty() ||
            sale.screen.draft.lines.at(sale.lines - 1).quantity !=
                *kit::Decimal::fromString(typed[(round - 1) % 2]))
            state.SkipWithError("the typed quantity was not taken");
    }
}

BENCHMARK(typeQuantity)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    // Timed one after the other, the two sales' blocks met different loads (2.13 to 2.75 in runs beside
    // other work): the two are typed into in turn within every iteration, 15 repetitions.
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=15", "--benchmark_min_time=0.1"});
    // The sale opens on the company's store and item lists, as a user's does: without its stores a sale
    // holds nothing open and takes no typing.
    const bench::Answers opening = [](const testing_support::RecordedRequest &request) {
        using testing_support::ScriptedReply;
        static const std::string company = "/api/v1/workspaces/w1/companies/c1";
        std::optional<ScriptedReply> reply;
        if (request.path == company + "/stores")
            reply = ScriptedReply::json(200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي",)"
                                             R"("nameEn":"Main store","branchId":"b1","isActive":true}])");
        else if (request.path == company + "/item-lists")
            reply = ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"حبة"}])");
        return reply;
    };
    return bench::runSignedIn(
        argc, argv, u"sales.manage"_s,
        bench::pairedRatios("typeQuantity/manual_time", "10 lines", "500 lines", "500 lines / 10 lines"),
        testing_support::ScriptedReply::error(404, "notFound"), opening);
}
