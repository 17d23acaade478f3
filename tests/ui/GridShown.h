// A grid placed in a shown window, as a screen places it, for the grid tests.
#pragma once

#include "AccountingUI/framework/Grid.h"
#include "support/Async.h"
#include "ui/UiSupport.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

namespace ui_testing {

inline QList<ui::Grid::Column> accountColumns() {
    using namespace Qt::Literals::StringLiterals;
    return {{u"Code"_s, {}, ui::Grid::Kind::code, 120, true},
            {u"Name"_s, {}, ui::Grid::Kind::text, 260, true},
            {u"Balance"_s, {}, ui::Grid::Kind::amount, 130, true}};
}

inline QList<ui::Grid::Row> numberedRows(int count) {
    using namespace Qt::Literals::StringLiterals;
    QList<ui::Grid::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({{QString::number(1000 + i), u"Account %1"_s.arg(i), u"1,250.500"_s}, false, 0, {}});
    return rows;
}

// A grid placed in a shown window, as a screen places it; a window narrower than the columns leaves them no
// room to spread into.
struct Shown {
    QWidget window;
    ui::Grid grid;
    explicit Shown(QList<ui::Grid::Column> columns = accountColumns(), QSize size = {620, 300})
        : grid(std::move(columns), &window) {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid.scroll());
        showWindow(&window, size);
        grid.table()->setFocus();
    }
};

// A long grid searches its rows for their longest texts once the window is idle.
inline void waitForFitting(const ui::Grid &grid) {
    testing_support::spinUntil([&] { return !grid.fitsLater(); }, 3000);
    ASSERT_FALSE(grid.fitsLater());
}

// The window laid out and the grid's later fitting ended: the columns' widths as they stay.
inline void settle(Shown &s) {
    settleLayout(&s.window);
    waitForFitting(s.grid);
}

} // namespace ui_testing
