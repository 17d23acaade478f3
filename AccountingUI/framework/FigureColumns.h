// The figure columns of a table of typed cells (a document's lines, a voucher's cheques): each widens to its
// largest figure, so that no total reads as a smaller number, and a cell cut at the table's edge ends in an
// ellipsis rather than showing the part of a figure that reads as another.
#pragma once

#include <functional>

#include <QAbstractItemView>

class QPainter;
class QStyleOptionViewItem;
class QTableView;

namespace ui {

// Widens the columns that `isFigure` names to their widest text, never narrower than they were and never
// past Grid::figureCap: the rows a reset or an insertion brings are measured from a bounded sample (the
// first rows and the longest texts), a changed row alone. Given `givesWay`, short of room the columns give
// way in the order a grid's do (GiveWay.h), the columns `givesWay` names (a description, a name, notes) as
// words, so that the figures come into view before the table scrolls sideways; with room again they take
// back the width the screen gave, the last one what room the others leave where the header stretched it. A
// column the user drags keeps the width given, never less than `leastDragged` of it.
void keepFiguresWhole(QTableView *table, std::function<bool(int column)> isFigure,
                      std::function<bool(int column)> givesWay = {},
                      std::function<int(int column)> leastDragged = {});

// Where the table's edge cuts a cell, its text is laid out in the part in view, so that it ends in an
// ellipsis there: the option of a cell about to be painted.
void keepToView(QStyleOptionViewItem &option);

// The width that paints every text of the view's column whole: Qt's own measure takes each text's rounded
// width, and its painting cuts a text the part of a point wider with an ellipsis.
// Inline: Qt's own dialogs fitted by a header alone use it.
inline int wholeTextsWidth(const QAbstractItemView *view, int column) {
    return view->sizeHintForColumn(column) + 1;
}

// The width a column of the view's cells needs to paint `text` whole, as wholeTextsWidth measures it: a
// figure column given the room of the widest amount (CutFields.h) is never widened by one.
int wholeTextWidth(const QAbstractItemView *view, const QString &text);

// A table showing another document starts at its reading start.
void showFromStart(QTableView *table);

} // namespace ui
