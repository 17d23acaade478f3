// Committing one field of a job card (the odometer typed, then taken, and the card's fields shown again)
// when the screen knows 20,000 workshop customers, beside the same with 100, on the card in a shown window.
// Goal: at most 2 times the small list's time: the customer box is filled again only when the list or the
// card's customer changes, and the card's customer is found by its id, not by a walk through the list.
#include "AccountingUI/workshop/JobCardController.h"
#include "SignedIn.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

QList<S::WorkshopCustomerView> customers(int count) {
    QList<S::WorkshopCustomerView> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        S::WorkshopCustomerView customer;
        customer.id = u"c%1"_s.arg(i);
        customer.number = i + 1;
        customer.name = u"العميل %1"_s.arg(i);
        customer.phone1 = u"079%1"_s.arg(i, 7, 10, QChar(u'0'));
        S::Motorcycle motorcycle;
        motorcycle.id = u"m%1"_s.arg(i);
        motorcycle.modelName = u"Alpha"_s;
        motorcycle.plate = u"P%1"_s.arg(i);
        customer.motorcycles = {motorcycle};
        list.append(std::move(customer));
    }
    return list;
}

void commitField(benchmark::State &state) {
    const int count = int(state.range(0));
    ui::JobCardController screen(bench::signedIn->books);
    screen.setCustomers(customers(count));
    // The card's customer near the end of the list.
    screen.draft.card.customerId = u"c%1"_s.arg(count - 3);
    screen.draft.card.motorcycleId = u"m%1"_s.arg(count - 3);
    screen.isEditing = true;
    screen.resize(1240, 760);
    screen.QWidget::show();
    QApplication::processEvents();
    screen.refreshFields();
    ui::CardField *odometer = nullptr;
    for (ui::CardField *field : screen.allFields())
        if (field->label == u"job.odometer")
            odometer = field;
    if (!odometer || !screen.customerBox || screen.customerBox->count() != count) {
        state.SkipWithError("the card is not built");
        return;
    }
    const QStringList typed = {u"1200"_s, u"1350"_s};
    int i = 0;
    for (auto _ : state) {
        odometer->lineEdit()->setText(typed[i++ % 2]);
        benchmark::DoNotOptimize(screen.commit(odometer, false));
        screen.refreshFields();
    }
    if (!screen.draft.card.odometer)
        state.SkipWithError("nothing was taken");
}

BENCHMARK(commitField)->Arg(20000)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"maintenance.manage"_s, "commitField/20000", "commitField/100",
                              "20,000 customers / 100 customers");
}
