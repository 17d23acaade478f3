// The table of typed cells every such screen shares (the lines table, the voucher's cheques and lines, the
// item prices): its look and the way clicks and keys reach its cells.
#pragma once

#include <QItemSelectionModel>

class QLineEdit;
class QModelIndex;
class QTableView;

namespace ui {

// Rows of one fixed height under a solid grid, no Tab of its own, and an editor for the current cell, a
// click on a cell or a double click. A click opens the cell at once, even on the selected row; a key the
// table itself gets (no cell open) goes into the current cell, or is refused when that cell takes no
// typing: the table never searches its rows by the keys typed, which would open another line's cell.
void setUpCellTable(QTableView *table);
// The cell's editor, opened when the cell takes typing and made the current cell as `how` says; none for
// a cell that takes no typing.
QLineEdit *openCellEditor(QTableView *table, const QModelIndex &index,
                          QItemSelectionModel::SelectionFlags how);

} // namespace ui
