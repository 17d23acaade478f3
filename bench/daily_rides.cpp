// Confirming one ride of a 300-ride daily sheet over a 20,000-account chart, beside the same over a
// 200-account chart: the ride's codes are resolved, every ride written back and the rows read again, as
// the rides editor does after a confirmed row. Goal: at most 2 times the small chart's time, since none
// of it may walk the chart.
#include "AccountingUI/subscriptions/DailySheetController.h"
#include "Offscreen.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace S = Components::Schemas;

namespace {

QList<S::AccountInfo> chart(int size) {
    QList<S::AccountInfo> accounts;
    accounts.reserve(size);
    for (int i = 0; i < size; ++i) {
        S::AccountInfo account;
        account.id = u"a%1"_s.arg(i);
        account.code = u"1.%1"_s.arg(i, 5, 10, QChar(u'0'));
        account.nameAr = u"الفارس %1"_s.arg(i);
        account.nameEn = u"Rider %1"_s.arg(i);
        account.isActive = true;
        accounts.append(account);
    }
    return accounts;
}

void confirmRide(benchmark::State &state) {
    const int size = int(state.range(0));
    const ui::RideAccounts accounts(chart(size));
    QList<S::DailyRideInput> rides;
    for (int i = 0; i < 300; ++i) {
        S::DailyRideInput ride;
        ride.accountId = u"a%1"_s.arg((i * 7) % 200);
        ride.coachId = u"a%1"_s.arg((i * 3) % 200);
        ride.horse = u"Storm"_s;
        rides.append(ride);
    }
    QList<QStringList> rows = ui::DailySheetController::rideRows(rides, accounts);
    // The typed codes name accounts at the end of the chart.
    const QString rider = accounts.accounts.last().code;
    const QString coach = accounts.accounts[size - 2].code;
    for (auto _ : state) {
        QStringList row = rows[150];
        row[ui::DailySheetController::riderCode] = rider;
        row[ui::DailySheetController::coachCode] = coach;
        row[ui::DailySheetController::riderId].clear();
        row[ui::DailySheetController::coachId].clear();
        QList<QStringList> changed = rows;
        changed[150] = ui::DailySheetController::completeRide(row, accounts);
        const QList<S::DailyRideInput> written = ui::DailySheetController::ridesOf(changed, accounts);
        benchmark::DoNotOptimize(ui::DailySheetController::rideRows(written, accounts).size());
    }
}

BENCHMARK(confirmRide)->Arg(20000)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runOffscreen(argc, argv,
                               {{"confirmRide/20000", "confirmRide/200", "20,000 accounts / 200 accounts"}});
}
