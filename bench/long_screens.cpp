// The screens that show a long list or report from one reply, each at 100,000 rows beside 1,000: the
// account statement, the HR report, the asset register, the schedule roster, the sales lines report, the
// trial balance and the party balances and movements.
// Each screen is the real one, built and shown once in a window; a repetition hands it decoded records (a
// share of records made before the timing, as the books hand over what they decoded) and paints the whole
// window: the rows handed to the grid, the statement's, the HR report's and the trial balance's column
// fitting, the totals and counts, the cells painted (and for the trial balance and the party reports, the
// commands asked whether they are enabled at the new selection, as the window's menu does). Left out: decoding the reply and the network, building
// the screen, freeing the records of the repetition before (the screen holds a share of the same records),
// and the grid's later fitting of every column to the rows past the first, which runs once the window is
// idle. Goal: 100,000 rows in at most 1.2 times the time of 1,000, for each screen.
#include "AccountingUI/assets/AssetReportController.h"
#include "AccountingUI/framework/StatementController.h"
#include "AccountingUI/hr/EmployeeReportController.h"
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/reports/VoucherReportController.h"
#include "AccountingUI/salesreports/InvoiceReportController.h"
#include "AccountingUI/scheduling/ScheduleRosterController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "LongRecords.h"
#include "SignedIn.h"
#include "core/CodingMemory.h"

#include <optional>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;
using namespace bench;

namespace S = Components::Schemas;

namespace {

// Shows the screen in a window of a firm's size and lets what its showing started settle.
void showWindow(ui::ScreenController &screen) {
    screen.resize(1240, 640);
    screen.QWidget::show();
    for (int turn = 0; turn < 50 && (turn < 5 || screen.isBusy); ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Hands the screen its records and paints it, once before the timing and then once a repetition.
template <class Screen, class Show>
void timeScreen(benchmark::State &state, Screen &screen, const Show &show) {
    show();
    showWindow(screen);
    show();
    screen.repaint();
    for (auto _ : state) {
        show();
        screen.repaint(); // the whole window, as a user sees it
    }
    if (screen.grid().rows.size() < state.range(0))
        state.SkipWithError("rows missing");
}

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

// The item movement and the voucher report, timed the same way (goal 1.2): the screen hands the grid its
// records, and the grid formats the cells it paints. Also left out: the screens' own requests for their
// choices (the stores, the places), which this server refuses, and the search of every row for the longest
// texts that a long grid runs once the window has been painted.
void itemMovement(benchmark::State &state) {
    const S::MovementReport records = movementsOf(int(state.range(0)));
    ui::ItemMovementController screen(bench::signedIn->books, std::nullopt, kit::ItemMovementOptions(),
                                      bench::signedIn->books->reportFilter());
    timeScreen(state, screen, [&] { screen.showReport(records); });
}

void voucherReport(benchmark::State &state) {
    const S::VoucherReport records = vouchersOf(int(state.range(0)));
    ui::VoucherReportController screen(bench::signedIn->books, kit::VoucherReportOptions(),
                                       bench::signedIn->books->reportFilter());
    timeScreen(state, screen, [&] { screen.showReport(records); });
}

BENCHMARK(statement)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(employeeReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(assetRegister)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(scheduleRoster)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(invoiceLines)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(itemMovement)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(voucherReport)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The trial balance and the party reports. Each tells of its new selection as in a window, whose menu
// and toolbar then ask every command of the screen whether it is enabled.

void askCommands(ui::ScreenController &screen) {
    for (const std::optional<ui::Command> &command : screen.commands())
        if (command && command->isEnabled)
            benchmark::DoNotOptimize(command->isEnabled());
}

void trialBalance(benchmark::State &state) {
    const S::TrialBalance records = trialOf(int(state.range(0)));
    ui::TrialBalanceController screen(bench::signedIn->books, bench::signedIn->books->reportFilter(), {});
    screen.onChange = [&screen] { askCommands(screen); };
    timeScreen(state, screen, [&] { screen.showTrial(records, false); });
}

// The party balances with ages, or the movements.
void parties(benchmark::State &state, ui::PartiesController::Kind kind) {
    const S::PartyBalances balances = partyBalancesOf(kind == ui::PartiesController::Kind::balances ? int(state.range(0)) : 0);
    const S::PartyMovements movements = partyMovementsOf(kind == ui::PartiesController::Kind::movements ? int(state.range(0)) : 0);
    ui::PartiesController screen(bench::signedIn->books, kind, bench::signedIn->books->reportFilter(), {});
    screen.onChange = [&screen] { askCommands(screen); };
    timeScreen(state, screen, [&] {
        if (kind == ui::PartiesController::Kind::balances)
            screen.showBalances(balances, true);
        else
            screen.showMovements(movements);
    });
}

void partyBalances(benchmark::State &state) {
    parties(state, ui::PartiesController::Kind::balances);
}

void partyMovements(benchmark::State &state) {
    parties(state, ui::PartiesController::Kind::movements);
}

BENCHMARK(trialBalance)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(partyBalances)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(partyMovements)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    api::keepReplyMemory(); // as the program starts
    std::vector<RatioReporter::Ratio> ratios;
    for (const char *screen : {"statement", "employeeReport", "assetRegister", "scheduleRoster",
                               "invoiceLines", "itemMovement", "voucherReport", "trialBalance",
                               "partyBalances", "partyMovements"})
        ratios.push_back({std::string(screen) + "/100000", std::string(screen) + "/1000",
                          std::string(screen) + " 100,000 rows / 1,000 rows"});
    return bench::runSignedIn(argc, argv, u"reports.view"_s, std::move(ratios));
}
