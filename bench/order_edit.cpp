// Typing a quantity into the last item line of a supplier order filled with 2,000 items by its all-items
// action (the figure typed, then taken with the totals) beside the same in a 20-line order, on the order
// screen in a shown window. Goal: the long order costs at most 2 times the short one. Both orders are shown
// side by side and each iteration types into each, in turn (bench/CellTyping.h).
#include "AccountingUI/orders/OrderController.h"
#include "CellTyping.h"
#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;
using testing_support::ScriptedReply;

namespace {

// The stock report of the supplier's items: `count` rows with prices and tax.
std::string supplierItems(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        if (i > 0)
            rows += ',';
        rows +=
            R"({"itemId":"i)" + n + R"(","code":"C)" + n + R"(","name":"صنف )" + n +
            R"(","unit":"حبة","reorderLevel":"2","purchasePrice":"2.125","purchaseWithTax":"2.465",)"
            R"("cost":"2.1","salePrice":"3.5","wholesalePrice":"0","taxPercent":"16","carriedForward":"4",)"
            R"("counted":"0","purchased":"6","in":"0","totalIn":"6","sold":"0","out":"0","disposed":"0",)"
            R"("totalOut":"0","available":"12","laterIn":"0","laterOut":"0","current":"12","value":"21"})";
    }
    return R"({"count":)" + std::to_string(count) + R"(,"totalQuantity":"0","totalValue":"0","rows":[)" +
           rows + "]}";
}

// What the order screen reads before it starts an order (the stores, the item lists, the next number),
// and the supplier's items; every other request is refused (no order saved before: a new one starts).
ScriptedReply answer(const testing_support::RecordedRequest &request, const std::string &report) {
    static const std::string company = "/api/v1/workspaces/w1/companies/c1";
    if (request.path == company + "/stores")
        return ScriptedReply::json(200, R"([{"id":"s1","number":1,"nameAr":"المخزن الرئيسي",)"
                                        R"("nameEn":"Main store","branchId":"b1","isActive":true}])");
    if (request.path == company + "/item-lists")
        return ScriptedReply::json(200, R"([{"id":"u1","kind":"unit","name":"حبة"}])");
    if (request.path == company + "/orders/next-number")
        return ScriptedReply::json(200, "14");
    if (request.path == company + "/stock/report")
        return ScriptedReply::json(200, report);
    return ScriptedReply::error(404, "notFound");
}

// A shown supplier order filled with `items` items by its all-items action; none when it did not fill.
std::unique_ptr<ui::OrderController> filledOrder(benchmark::State &state, int items) {
    const std::string report = supplierItems(items);
    bench::signedIn->server.setHandler(
        [report](const testing_support::RecordedRequest &request) { return answer(request, report); });
    auto screen = std::make_unique<ui::OrderController>(bench::signedIn->books, S::OrderKind::supplierOrder);
    screen->resize(1240, 640);
    screen->QWidget::show();
    const auto started = [&] { return screen->isLoaded && screen->isEditing && !screen->isBusy; };
    testing_support::spinUntil(started, 10000);
    if (!started()) {
        state.SkipWithError("no order was started");
        return nullptr;
    }
    S::AccountInfo supplier;
    supplier.id = u"a21"_s;
    supplier.code = u"2.1"_s;
    screen->draft.goods.party = supplier;
    testing_support::run(screen->addSupplierItems());
    testing_support::spinUntil([&] { return screen->lineCount() == items + 1; }, 10000);
    if (screen->lineCount() != items + 1) {
        state.SkipWithError("the supplier's items did not come");
        return nullptr;
    }
    return screen;
}

// The last item line's quantity of an order of 20 items and of one of 2,000, in turn.
void typeQuantity(benchmark::State &state) {
    const int sizes[] = {20, 2000};
    std::array<std::unique_ptr<ui::OrderController>, 2> screens;
    std::array<QLineEdit *, 2> cells{};
    for (int side = 0; side < 2; ++side) {
        screens[side] = filledOrder(state, sizes[side]);
        if (!screens[side])
            return;
        cells[side] = screens[side]->textField(ui::LineColumn::quantity, sizes[side] - 1);
    }
    bench::typeInTurn(state, {screens[0].get(), screens[1].get()}, cells, "20 lines", "2000 lines");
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
        argc, argv, u"purchases.manage"_s,
        bench::pairedRatios("typeQuantity/manual_time", "20 lines", "2000 lines", "2000 lines / 20 lines"));
}
