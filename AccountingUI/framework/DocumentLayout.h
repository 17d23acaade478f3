// The small layout pieces the document screens (invoices, orders, stock vouchers) build their rows of.
#pragma once

#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace ui::document_layout {

// A field's caption: plain text in the placeholder colour. In a flowing row (flowRow) it stays on the line
// of the view after it, a figure's as well as a field's.
QLabel *caption(const QString &text);
// Takes the room left in a row.
QWidget *spacer();
// The same staying on the line of the view after it in a flowing row: that view (a document's state)
// stands at the row's end on whichever line it goes on.
QWidget *endSpacer();
// The views side by side, without margins.
QWidget *rowOf(const QList<QWidget *> &views, int spacing = 8);

// A line of a document's totals: its caption, a field typed into beside it (a discount, a tax) or none,
// and its figure.
struct TotalsRow {
    QString key;
    QWidget *view = nullptr;
    QLabel *value = nullptr;
};
// The totals in a grid, each figure right-aligned left to right in one column, room for millions kept.
QWidget *totalsGrid(const QList<TotalsRow> &rows);
// A document's foot: `left` (its notes, figures, author), asking for no more width than its least, and the
// totals beside it. Short of room (figures of billions, a narrow tab) the totals go on below, at the end,
// rather than pushing the page past its tab.
QWidget *totalsArea(QWidget *left, QWidget *totals);

} // namespace ui::document_layout
