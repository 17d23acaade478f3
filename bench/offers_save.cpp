// Saving the offers screen with 10,000 loaded offers of which one changed, beside the same with 1,000: the
// lines checked, the changed and removed offers found against the offers as loaded, and the one request
// sent to the loopback server. Goal: at most 15 times the small screen's time: each line is matched by a
// hash of its input, never by a search through the loaded offers.
#include "AccountingUI/sales/OffersController.h"
#include "SignedIn.h"

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

void saveOneChanged(benchmark::State &state) {
    const int count = int(state.range(0));
    ui::OffersController screen(bench::signedIn->books, std::nullopt);
    screen.lines.clear();
    screen.saved.clear();
    for (int i = 0; i < count; ++i) {
        S::OfferView view;
        view.id = u"o%1"_s.arg(i, 6, 10, QChar(u'0'));
        view.itemId = u"i%1"_s.arg(i % 500);
        view.code = u"%1"_s.arg(i % 500);
        view.name = u"صنف %1"_s.arg(i % 500);
        view.quantity = QString::number(1 + i % 20);
        view.price = u"%1.25"_s.arg(1 + i % 90);
        view.startDate = u"2026-01-01"_s;
        view.endDate = u"2026-12-31"_s;
        screen.lines.append(ui::OffersController::Line(view, {}));
        screen.saved.append(*screen.lines.last().input());
    }
    screen.lines.append(ui::OffersController::Line());
    // One offer in the middle changes its price.
    screen.lines[count / 2].price = kit::Decimal(7);
    const std::shared_ptr<kit::CompanyBooks> books = bench::signedIn->books;
    qsizetype sent = 0;
    for (auto _ : state) {
        S::OfferChanges changes = screen.changes();
        sent = changes.offers.size();
        testing_support::run(books->saveOffers(std::move(changes.offers), std::move(changes.removed)));
    }
    if (sent != 1)
        state.SkipWithError("not one changed offer");
}

BENCHMARK(saveOneChanged)->Arg(10000)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"sales.manage"_s, "saveOneChanged/10000", "saveOneChanged/1000",
                              "10,000 offers / 1,000 offers",
                              testing_support::ScriptedReply::json(200, "[]"));
}
