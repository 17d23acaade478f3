// Editing one amount cell of a 1,000-line journal entry (the amount typed, then taken with its totals)
// beside the same edit in a 10-line entry, on the entry screen in a shown window. Goal: the long entry
// costs at most 2 times the short one. Both entries are shown side by side and each iteration edits one
// cell in each, in turn (bench/CellTyping.h).
#include "AccountingUI/journals/JournalEntryController.h"

#include "CellTyping.h"
#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

using namespace Qt::Literals::StringLiterals;
namespace S = Components::Schemas;

namespace {

// Lines that alternate a debit and a credit of the same amount, each on its own account.
kit::JournalDraft entryOf(int lines) {
    kit::JournalDraft draft(kit::Day::today(), QString());
    draft.lines.clear();
    for (int i = 0; i < lines; ++i) {
        kit::JournalDraft::Line line;
        S::AccountInfo account;
        account.id = u"a%1"_s.arg(i);
        account.code = u"1.%1"_s.arg(i);
        account.nameAr = u"حساب %1"_s.arg(i);
        account.isActive = true;
        line.account = account;
        line.description = u"Line %1"_s.arg(i);
        (i % 2 ? line.credit : line.debit) = kit::Amount::api(u"125.250");
        draft.lines.append(line);
    }
    return draft;
}

// A shown entry screen holding `lines` lines.
std::unique_ptr<ui::JournalEntryController> shownEntry(int lines) {
    auto screen = std::make_unique<ui::JournalEntryController>(bench::signedIn->books);
    screen->draft = entryOf(lines);
    screen->refreshFields();
    screen->resize(1240, 600);
    screen->QWidget::show();
    QApplication::processEvents();
    return screen;
}

// The middle line's debit of each entry, as the user would reach it.
void editAmount(benchmark::State &state) {
    const int sizes[] = {10, 1000};
    std::array<std::unique_ptr<ui::JournalEntryController>, 2> screens;
    std::array<QLineEdit *, 2> cells{};
    for (int side = 0; side < 2; ++side) {
        screens[side] = shownEntry(sizes[side]);
        cells[side] =
            screens[side]->textField(ui::LineColumn::debit, sizes[side] / 2 - (sizes[side] / 2) % 2);
    }
    bench::typeInTurn(state, {screens[0].get(), screens[1].get()}, cells, "10 lines", "1,000 lines",
                      {u"310.5"_s, u"125.25"_s});
    for (const auto &screen : screens)
        if (screen->debitTotal->text().isEmpty())
            state.SkipWithError("no totals");
}

BENCHMARK(editAmount)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("least", bench::least);

} // namespace

int main(int argc, char **argv) {
    bench::putDefaults(argc, argv, {"--benchmark_repetitions=10"});
    return bench::runSignedIn(
        argc, argv, u"journals.edit"_s,
        bench::pairedRatios("editAmount/manual_time", "10 lines", "1,000 lines", "1,000 lines / 10 lines"));
}
