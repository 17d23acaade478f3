// The long screens' second half (bench_long_screens runs it with long_screens.cpp): the item movement, the
// voucher report, the trial balance (also shown again with its selected account moved) and the party
// balances and movements, at 100,000 rows beside 1,000.
#include "AccountingUI/reports/PartiesController.h"
#include "AccountingUI/reports/TrialBalanceController.h"
#include "AccountingUI/reports/VoucherReportController.h"
#include "AccountingUI/stockreports/ItemMovementController.h"
#include "LongRecords.h"
#include "LongScreen.h"
#include "SignedIn.h"

#include <algorithm>
#include <optional>

using namespace bench;

namespace S = Components::Schemas;

namespace {

// The item movement and the voucher report, timed the same way (goal 1.2): the screen hands the grid its
// records, and the grid formats the cells it paints. Also left out: the screens' own requests for their
// choices (the stores, the places), which this server refuses, and the search of every row for the longest
// texts that a long grid runs once the window has been painted.
void itemMovement(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::MovementReport records = movementsOf(count);
        ui::ItemMovementController screen(bench::signedIn->books, std::nullopt, kit::ItemMovementOptions(),
                                          bench::signedIn->books->reportFilter());
        run(screen, screen.grid(), [&] { screen.showReport(records); });
    });
}

void voucherReport(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::VoucherReport records = vouchersOf(count);
        ui::VoucherReportController screen(bench::signedIn->books, kit::VoucherReportOptions(),
                                           bench::signedIn->books->reportFilter());
        run(screen, screen.grid(), [&] { screen.showReport(records); });
    });
}

BENCHMARK(itemMovement)->Apply(longCases);
BENCHMARK(voucherReport)->Apply(longCases);

// The trial balance and the party reports. Each tells of its new selection as in a window, whose menu
// and toolbar then ask every command of the screen whether it is enabled.

void askCommands(ui::ScreenController &screen) {
    for (const std::optional<ui::Command> &command : screen.commands())
        if (command && command->isEnabled)
            benchmark::DoNotOptimize(command->isEnabled());
}

void trialBalance(benchmark::State &state) {
    timeScreens(state, [](int count, const auto &run) {
        const S::TrialBalance records = trialOf(count);
        ui::TrialBalanceController screen(bench::signedIn->books, bench::signedIn->books->reportFilter(), {});
        screen.onChange = [&screen] { askCommands(screen); };
        run(screen, screen.grid(), [&] { screen.showTrial(records, false); });
    });
}

// The trial balance shown again with an account selected that each showing moves half the report away
// (its rows turned by half between two replies): the grid looks for the account among the rows and
// selects it there. Fails unless the account is still the one selected on both sides.
void trialBalanceMoved(benchmark::State &state) {
    timeScreens(state, [&state](int count, const auto &run) {
        const S::TrialBalance first = trialOf(count);
        S::TrialBalance turned = first;
        std::rotate(turned.rows.begin(), turned.rows.begin() + count / 2, turned.rows.end());
        ui::TrialBalanceController screen(bench::signedIn->books, bench::signedIn->books->reportFilter(), {});
        screen.onChange = [&screen] { askCommands(screen); };
        std::optional<QString> chosen;
        bool again = false;
        run(screen, screen.grid(), [&] {
            screen.showTrial(again ? turned : first, false);
            again = !again;
            // Chosen once the window shows the report, a quarter of the way down.
            if (!chosen && screen.isViewBuilt()) {
                screen.grid().reveal(count / 4 + 1);
                chosen = screen.selectedKey();
            }
        });
        if (!chosen || screen.selectedKey() != chosen)
            state.SkipWithError("the account chosen is no longer selected");
    });
}

// The party balances with ages, or the movements.
void parties(benchmark::State &state, ui::PartiesController::Kind kind) {
    timeScreens(state, [kind](int count, const auto &run) {
        const S::PartyBalances balances =
            partyBalancesOf(kind == ui::PartiesController::Kind::balances ? count : 0);
        const S::PartyMovements movements =
            partyMovementsOf(kind == ui::PartiesController::Kind::movements ? count : 0);
        ui::PartiesController screen(bench::signedIn->books, kind, bench::signedIn->books->reportFilter(),
                                     {});
        screen.onChange = [&screen] { askCommands(screen); };
        run(screen, screen.grid(), [&] {
            if (kind == ui::PartiesController::Kind::balances)
                screen.showBalances(balances, true);
            else
                screen.showMovements(movements);
        });
    });
}

void partyBalances(benchmark::State &state) {
    parties(state, ui::PartiesController::Kind::balances);
}

void partyMovements(benchmark::State &state) {
    parties(state, ui::PartiesController::Kind::movements);
}

BENCHMARK(trialBalance)->Apply(longCases);
BENCHMARK(trialBalanceMoved)->Apply(longCases);
BENCHMARK(partyBalances)->Apply(longCases);
BENCHMARK(partyMovements)->Apply(longCases);

} // namespace
