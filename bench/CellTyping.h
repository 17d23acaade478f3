// The loop of the benchmarks that type into a lines screen: a quantity typed into the cell's editor and
// taken with the line and the totals, alternating between two figures so that every round changes them.
#pragma once

#include "AccountingUI/framework/Lines.h"

#include <QLineEdit>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace bench {

// Fails the benchmark when the screen gave no editor for the cell.
inline void typeQuantities(benchmark::State &state, ui::LinesController &screen, QLineEdit *cell) {
    if (!cell) {
        state.SkipWithError("no cell editor");
        return;
    }
    cell->setFocus();
    const QStringList typed = {QStringLiteral("12.5"), QStringLiteral("3")};
    int i = 0;
    for (auto _ : state) {
        cell->setText(typed[i++ % 2]);
        screen.fieldTextChanged(cell);
        benchmark::DoNotOptimize(screen.commit(cell, false));
    }
}

} // namespace bench
