// Editing one amount cell of a 1,000-line journal entry (the amount typed, then taken with its totals)
// beside the same edit in a 10-line entry, on the entry screen in a shown window. Goal: the long entry
// costs at most 2 times the short one.
#include "AccountingUI/journals/JournalEntryController.h"

#include "SignedIn.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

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

void editAmount(benchmark::State &state, int lines) {
    ui::JournalEntryController screen(bench::signedIn->books);
    screen.draft = entryOf(lines);
    screen.refreshFields();
    screen.resize(1240, 600);
    screen.QWidget::show();
    QApplication::processEvents();
    // The middle line's debit, as the user would reach it.
    QLineEdit *cell = screen.textField(ui::LineColumn::debit, lines / 2 - (lines / 2) % 2);
    if (!cell) {
        state.SkipWithError("no cell editor");
        return;
    }
    cell->setFocus();
    const QStringList typed = {u"310.5"_s, u"125.25"_s};
    int i = 0;
    for (auto _ : state) {
        cell->setText(typed[i++ % 2]);
        screen.fieldTextChanged(cell);
        benchmark::DoNotOptimize(screen.commit(cell, false));
    }
    if (screen.debitTotal->text().isEmpty())
        state.SkipWithError("no totals");
}

void longEntry(benchmark::State &state) {
    editAmount(state, 1000);
}

void shortEntry(benchmark::State &state) {
    editAmount(state, 10);
}

BENCHMARK(longEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(shortEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return bench::runSignedIn(argc, argv, u"journals.edit"_s, "longEntry", "shortEntry",
                              "1,000 lines / 10 lines");
}
