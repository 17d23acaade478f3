/*
 * Hooks a grid's callbacks to a screen and sets or measures the heights of table rows.
 */
#include "AccountingUI/framework/GridWiring.h"

#include "AccountingUI/framework/Screen.h"

#include <QHeaderView>
#include <QPointer>
#include <QStyle>

namespace ui {

void wireGrid(Grid &grid, ScreenController *screen, std::function<void(int row)> open) {
    // Turns null once the screen is destroyed, so a callback that comes later does nothing.
    QPointer<ScreenController> self(screen);
    grid.onOpen = [self, open = std::move(open)](int row) {
        if (self)
            open(row);
    };
    grid.onSelect = [self] {
        if (self && self->onChange)
            self->onChange();
    };
}

// Takes each row at the default section size, which fixRowHeights sets: 5 rows of 24 add 120 to
// the rest.
int heightOfRows(const QTableView *table, int rows) {
    return table->horizontalHeader()->sizeHint().height() +
           rows * table->verticalHeader()->defaultSectionSize() +
           table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) + 2 * table->frameWidth();
}

void fixRowHeights(QTableView *table, int height) {
    QHeaderView *side = table->verticalHeader();
    side->hide();
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setMinimumSectionSize(height);
    side->setDefaultSectionSize(height);
}

} // namespace ui
