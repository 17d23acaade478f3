// The figure columns of a table of typed cells (a document's lines, a voucher's cheques): each widens to its
// largest figure, so that no total reads as a smaller number, and a cell cut at the table's edge ends in an
// ellipsis rather than showing the part of a figure that reads as another.
#pragma once

#include <functional>

class QPainter;
class QStyleOptionViewItem;
class QTableView;

namespace ui {

// Widens the columns that `isFigure` names to their widest text, never narrower than they were and never
// past Grid::figureCap: the rows a reset or an insertion brings are measured from a bounded sample (the
// first rows and the longest texts), a changed row alone. Given `givesWay`, short of room every other
// column gives up what it has past its widest text and heading, then the columns `givesWay` names (a
// description, a name, notes) give way down to their heading or a few letters, so that the figures come
// into view before the table scrolls sideways; with room again they take back the width the screen gave.
// A column the user drags keeps the width given.
void keepFiguresWhole(QTableView *table, std::function<bool(int column)> isFigure,
                      std::function<bool(int column)> givesWay = {});

// Where the table's edge cuts a cell, its text is laid out in the part in view, so that it ends in an
// ellipsis there: the option of a cell about to be painted.
void keepToView(QStyleOptionViewItem &option);

// A table showing another document starts at its reading start.
void showFromStart(QTableView *table);

} // namespace ui
