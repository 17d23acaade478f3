// The table of typed cells every such screen shares (the lines table, the voucher's cheques and lines, the
// item prices): its look and the way clicks and keys reach its cells.
#pragma once

#include <QItemSelectionModel>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QModelIndex;
class QTableView;

namespace ui {

// Rows of one fixed height under a solid grid, no Tab of its own, and an editor for the current cell, a
// click on a cell or a double click. A click opens the cell at once, even on the selected row. Text the
// table itself gets (no cell open: keys, an input method's commit, a paste) goes into the current cell
// only while the user chose it (clicked or moved to), after a click on the blank area below or beside the
// rows into a new line (startNewLinesBelowRows), and is otherwise refused with a note by the table. The
// cell it goes to, and an open cell, takes text only in view (typeInView): the first key brings it there.
// The table never searches its rows by the keys typed, which would open another line's cell.
void setUpCellTable(QTableView *table);
// A linefeed typed: a scanner's LF, which comes under X as key 0x0a, or Ctrl+J, each with the text "\n". A
// field of one line takes no line break: in a cell, and wherever Return moves on, it is Return.
bool isTypedLinefeed(const QKeyEvent &key);
// Where text typed after a click on the blank area of the table goes: `firstCell` answers the first cell of
// the new line, appending the line when the last one is not empty, or an invalid index where no line can be
// added.
void startNewLinesBelowRows(QTableView *table, std::function<QModelIndex()> firstCell);
// Whether text the table takes with no cell open goes into a new line, its blank area clicked last; and
// that aim given the table of a copy made in its screen's place (a language switch), where the keys go on.
bool aimsAtNewLine(const QTableView *table);
void aimAtNewLine(QTableView *table);
// The cell's editor, opened when the cell takes typing and made the current cell as `how` says; none for
// a cell that takes no typing.
QLineEdit *openCellEditor(QTableView *table, const QModelIndex &index,
                          QItemSelectionModel::SelectionFlags how);

} // namespace ui
