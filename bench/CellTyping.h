// The loop of the benchmarks that type into a lines screen: a figure typed into the cell's editor and
// taken with the line and the totals, alternating between two figures so that every round changes them.
// The short screen and the long one are typed into in turn within every iteration (bench/Paired.h), each
// with the focus in its cell (untimed, as the user's cell already has it).
#pragma once

#include "AccountingUI/framework/Lines.h"
#include "Paired.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace bench {

// Fails the benchmark when a screen gave no editor for its cell.
inline void typeInTurn(benchmark::State &state, const std::array<ui::LinesController *, 2> &screens,
                       const std::array<QLineEdit *, 2> &cells, const std::string &shortName,
                       const std::string &longName,
                       const QStringList &typed = {QStringLiteral("12.5"), QStringLiteral("3")}) {
    for (QLineEdit *cell : cells)
        if (!cell) {
            state.SkipWithError("no cell editor");
            return;
        }
    Paired paired;
    int i = 0;
    for (auto _ : state) {
        const QString text = typed[i++ % typed.size()];
        for (int side = 0; side < 2; ++side) {
            QLineEdit *cell = cells[side];
            QApplication::setActiveWindow(cell->window());
            cell->setFocus();
            paired.time(side, [&] {
                cell->setText(text);
                screens[side]->fieldTextChanged(cell);
                benchmark::DoNotOptimize(screens[side]->commit(cell, false));
            });
        }
        paired.endIteration(state);
    }
    paired.report(state, shortName, longName);
}

} // namespace bench
