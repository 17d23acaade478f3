// The screens that show a long list or report from one reply, each at 100,000 rows beside 1,000: the
// account statement, the HR report, the asset register, the schedule roster, the sales lines report, the
// trial balance and the party balances and movements.
// Each screen is the real one, built and shown once in a window; a repetition hands it decoded records (a
// share of records made before the timing, as the books hand over what they decoded) and paints the whole
// window: the rows handed to the grid, the statement's, the HR report's and the trial balance's column
// fitting, the totals and counts, the cells painted (and for the trial balance and the party reports, the
// commands asked whether they are enabled at the new selection, as the window's menu does). Left out:
// decoding the reply and the network, building the screen, freeing the records of the repetition before (the
// screen holds a share of the same records), and the grid's later fitting of every column to the rows past
// the first, which runs once the window is idle. Goal: 100,000 rows in at most 1.2 times the time of 1,000,
// for each screen.
//
// A case is timed in 15 repetitions of a tenth of a second each, the repetitions of every case run in a
// random order (bench::interleaved; the command line's own flags override): a moment the machine is
// busier then falls on both sides of a ratio alike, on two cores as on all and with the processor
// contended. Each ratio is given three times: of the medians of the real times, of the least repetition's
// processor time of the window thread (what the load moves least), and the median of the ratios of the
// two cases' repetitions paired in the order they ran.
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "LongRecords.h"
#include "LongScreen.h"
#include "SignedIn.h"
#include "core/CodingMemory.h"

#include <optional>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using namespace bench;

namespace S = Components::Schemas;

namespace {

void statement(benchmark::State &state) {
    const S::AccountStatement records = statementOf(int(state.range(0)));
    S::AccountInfo account;
    account.id = u"a1"_s;
    account.code = u"1201"_s;
    account.nameAr = u"الصندوق"_s;
    const kit::ReportFilter filter = bench::signedIn->books->reportFilter();
    ui::StatementController screen(bench::signedIn->books, account, filter);
    timeScreen(state, screen, [&] { screen.showStatement(records, filter); });
}

void employeeReport(benchmark::State &state) {
    const S::TableView records = advancesOf(int(state.range(0)));
    ui::EmployeeReportController screen(bench::signedIn->books, S::EmployeeReport::advances);
    timeScreen(state, screen, [&] { screen.showReply(records); });
}

void assetRegister(benchmark::State &state) {
    const S::AssetReport records = assetsOf(int(state.range(0)));
    ui::AssetReportController *screen = ui::AssetReportController::standard(bench::signedIn->books);
    timeScreen(state, *screen, [&] { screen->showReport(records); });
    delete screen;
}

// A list's grid is its own, not a report's: the roster's rows and the paint, the same way.
void scheduleRoster(benchmark::State &state) {
    const QList<S::RosterDay> records = rosterOf(int(state.range(0)));
    ui::ScheduleRosterController screen(bench::signedIn->books);
    screen.showItems(records);
    showWindow(screen);
    screen.showItems(records);
    screen.repaint();
    for (auto _ : state) {
        screen.showItems(records);
        screen.repaint();
    }
    if (screen.grid.rows.size() < state.range(0))
        state.SkipWithError("rows missing");
}

void invoiceLines(benchmark::State &state) {
    const S::TableView records = linesOf(int(state.range(0)));
    ui::InvoiceReportController screen(bench::signedIn->books, S::InvoiceReport::lines,
                                       kit::InvoiceReportOptions(), bench::signedIn->books->reportFilter());
    timeScreen(state, screen, [&] { screen.showReply(records); });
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
    defaults.push_back("--benchmark_min_time=0.1");
    bench::putDefaults(argc, argv, defaults);
    std::vector<RatioReporter::Ratio> ratios;
    const char *const screens[] = {"statement",     "employeeReport", "assetRegister", "scheduleRoster",
                                   "invoiceLines",  "itemMovement",   "voucherReport", "trialBalance",
                                   "partyBalances", "partyMovements"};
    for (const char *screen : screens)
        ratios.push_back({std::string(screen) + "/100000", std::string(screen) + "/1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows"});
    // The window thread's processor time leaves out what the paint waits for a core (its fills' parts on
    // Qt's pool), and the least repetition what a busier moment added to it: of the ratios, these move
    // least from run to run.
    for (const char *screen : screens)
        ratios.push_back({std::string(screen) + "/100000",
                          std::string(screen) + "/1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows, least processor time",
                          true,
                          {},
                          "least"});
    // The real times again, each repetition of 100,000 rows beside the one of 1,000 that ran at the same
    // point of the run: a moment the machine is slower for seconds meets both sides of a pair.
    for (const char *screen : screens)
        ratios.push_back({std::string(screen) + "/100000",
                          std::string(screen) + "/1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows, paired repetitions",
                          false,
                          {},
                          "paired"});
    return bench::runSignedIn(argc, argv, u"reports.view"_s, std::move(ratios));
}
