// Typing one digit into a cheque number cell of a deposit with 20,000 offered cheques beside the same with
// 200, on the operation screen in a shown window: the matches are found and the suggestion panel opens.
// Goal: the long offer costs at most 3 times the short one.
#include "AccountingUI/cheques/ChequeOperationController.h"
#include "AccountingUI/framework/ChoicePopup.h"

#include "SignedIn.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Cheques whose numbers all begin with 1, so that every one matches the digit typed.
QList<ui::OfferedCheque> offerOf(int count) {
    QList<ui::OfferedCheque> offered;
    offered.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::ChequeView cheque;
        cheque.id = u"q%1"_s.arg(i);
        cheque.number = u"1%1"_s.arg(i, 6, 10, QChar(u'0'));
        cheque.dueDate = u"2026-04-01"_s;
        cheque.amount = u"125.250"_s;
        cheque.party.nameAr = u"عميل %1"_s.arg(i);
        cheque.drawer = u"Drawer %1"_s.arg(i);
        offered.append(ui::offeredCheque(cheque));
    }
    return offered;
}

void typeDigit(benchmark::State &state, int count) {
    ui::ChequeOperationController screen(bench::signedIn->books, kit::ChequeWork::deposit);
    screen.isRebuilt = true; // nothing is loaded from the server
    screen.offered = offerOf(count);
    screen.resize(1180, 700);
    screen.QWidget::show();
    QApplication::processEvents();
    QLineEdit *cell = screen.textField(ui::ChequeOperationController::Column::number, 0);
    if (!cell) {
        state.SkipWithError("no cell editor");
        return;
    }
    cell->setFocus();
    for (auto _ : state) {
        cell->setText(u"1"_s);
        screen.textChanged(cell);
    }
    if (!screen.popup->isVisible())
        state.SkipWithError("no suggestions");
}

void longOffer(benchmark::State &state) {
    typeDigit(state, 20000);
}

void shortOffer(benchmark::State &state) {
    typeDigit(state, 200);
}

BENCHMARK(longOffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortOffer)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"treasury.cheques"_s, "longOffer", "shortOffer",
                              "20,000 cheques / 200 cheques");
}
