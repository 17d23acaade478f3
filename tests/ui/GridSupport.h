// What a reader of a grid sees cut short.
#pragma once

#include <QStringList>

class QHeaderView;
class QTableView;

namespace ui {
class Grid;
}

namespace ui_testing {

// The headings and the cells of a grid's first rows that its columns cut short ("row 2 column 5
// '1,150,000.000'", "heading 3 'Deductions'"): what would end in an ellipsis.
QStringList cutCells(const ui::Grid &grid, int rows = 100);

// The neighbouring columns of a table, in the order they show, whose headings or whose texts in the row
// stand closer than `least` points ("heading 2|3 7", "row 0 2|3 5"): they would read as one.
QStringList crowdedColumns(QTableView *table, int row, int least);

// Drags a column's trailing edge (the left one right to left) by `by` points towards the reading end with
// the mouse, in a few steps, and lets it go.
void dragColumnEdge(QHeaderView *header, int column, int by);

} // namespace ui_testing
