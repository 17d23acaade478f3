// The screens that show a long list or report from one reply, each at 100,000 rows beside 1,000: the
// account statement, the HR report, the asset register, the schedule roster, the sales lines report, the
// trial balance and the party balances and movements.
// Each screen is the real one in the program's style and light palette, built and shown in a window afresh
// for every repetition beside the same screen of 1,000 rows (bench::timeScreens); an iteration hands each
// of the two its decoded records (a share of records made before the timing, as the books hand over what
// they decoded) and paints its whole window: the rows handed to the grid, the statement's, the HR report's
// and the trial balance's column fitting, the totals and counts, the cells painted (and for the trial
// balance and the party reports, the commands asked whether they are enabled at the new selection, as the
// window's menu does). Left out: decoding the reply and the network, building the screen, freeing the
// records of the iteration before (the screen holds a share of the same records), and the grid's later
// fitting of every column to the rows past the first, which runs once the window is idle. Goal: 100,000
// rows in at most 1.2 times the time of 1,000, for each screen.
//
// A pair is timed in 15 repetitions of a fifth of a second each, its two sides in turn within every
// iteration (bench/Paired.h: a core's speed changes for seconds at a time, and two sides timed
// milliseconds apart meet the same speed), the repetitions of the screens in a random order
// (bench::interleaved; the command line's own flags override).
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "LongRecords.h"
#include "LongScreen.h"
#include "SignedIn.h"
#include "core/CodingMemory.h"

#include <memory>
#include <optional>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using namespace bench;

namespace S = Components::Schemas;

namespace {

void statement(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::AccountStatement records = statementOf(count);
        S::AccountInfo account;
        account.id = u"a1"_s;
        account.code = u"1201"_s;
        account.nameAr = u"الصندوق"_s;
        const kit::ReportFilter filter = bench::signedIn->books->reportFilter();
        ui::StatementController screen(bench::signedIn->books, account, filter);
        run(screen, screen.grid(), [&] { screen.showStatement(records, filter); });
    });
}

void employeeReport(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::TableView records = advancesOf(count);
        ui::EmployeeReportController screen(bench::signedIn->books, S::EmployeeReport::advances);
        run(screen, screen.grid(), [&] { screen.showReply(records); });
    });
}

void assetRegister(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::AssetReport records = assetsOf(count);
        const std::unique_ptr<ui::AssetReportController> screen(
            ui::AssetReportController::standard(bench::signedIn->books));
        run(*screen, screen->grid(), [&] { screen->showReport(records); });
    });
}

// A list's grid is its own, not a report's: the roster's rows and the paint, the same way.
void scheduleRoster(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const QList<S::RosterDay> records = rosterOf(count);
        ui::ScheduleRosterController screen(bench::signedIn->books);
        run(screen, screen.grid, [&] { screen.showItems(records); });
    });
}

void invoiceLines(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::TableView records = linesOf(count);
        ui::InvoiceReportController screen(bench::signedIn->books, S::InvoiceReport::lines,
                                           kit::InvoiceReportOptions(),
                                           bench::signedIn->books->reportFilter());
        run(screen, screen.grid(), [&] { screen.showReply(records); });
    });
}

BENCHMARK(statement)->Apply(longCases);
BENCHMARK(employeeReport)->Apply(longCases);
BENCHMARK(assetRegister)->Apply(longCases);
BENCHMARK(scheduleRoster)->Apply(longCases);
BENCHMARK(invoiceLines)->Apply(longCases);

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    std::vector<std::string> defaults = bench::interleaved;
    defaults.push_back("--benchmark_min_time=0.2");
    bench::putDefaults(argc, argv, defaults);
    std::vector<RatioReporter::Ratio> ratios;
    const char *const screens[] = {"statement",         "employeeReport", "assetRegister", "scheduleRoster",
                                   "invoiceLines",      "itemMovement",   "voucherReport", "trialBalance",
                                   "trialBalanceMoved", "partyBalances",  "partyMovements"};
    // Each ratio three times, of one screen's pair (bench::timeScreens): of the medians of the two sides'
    // real times; of the least repetition's processor time of the window thread on each side; and the
    // median of the repetitions' own ratios, each of two sides timed in turn, which the core's changing
    // speed moves least.
    // Timed by hand (Paired.h), a run is named so.
    const auto pair = [](const char *screen) { return std::string(screen) + "/1000/100000/manual_time"; };
    for (const char *screen : screens)
        ratios.push_back({"ms 100000",
                          "ms 1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows",
                          false,
                          {},
                          {},
                          pair(screen)});
    for (const char *screen : screens)
        ratios.push_back({"cpu 100000",
                          "cpu 1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows, least processor time",
                          false,
                          {},
                          "least",
                          pair(screen)});
    for (const char *screen : screens)
        ratios.push_back({"ratio",
                          {},
                          std::string(screen) + " 100,000 rows / 1,000 rows, paired repetitions",
                          false,
                          {},
                          {},
                          pair(screen)});
    return bench::runSignedIn(argc, argv, u"reports.view"_s, std::move(ratios));
}
