// What of a screen a narrow window hides sideways: the checks of the screens at the smallest window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class QLabel;
class QModelIndex;
class QTableView;
class QWidget;

namespace ui {
class AppController;
}

namespace ui_testing {

// The open company's window at the smallest size, active, with the sidebar open and laid out.
void narrowWithSidebar(ui::AppController &app);

// What of the screen runs past the width of the scroll area that shows it, or is cut at the width it has:
// the screen wider than the view, a label, field or button not whole within the view's width (the cells
// and fields of a table or pane with scroll bars of its own are that pane's), a label or button narrower
// than its text, a cut-short label showing an ellipsis. Each named by its class and text.
QStringList sidewaysFaults(const QWidget *screen);

// The texts of one line the screen shows cut with no sign: a label narrower than its text that ends in no
// ellipsis (a name's label ends in one), wherever it stands, a pane with scroll bars of its own included,
// and one a pane with no sideways scroll bar (a sheet's body) shows only in part. Each named by its class
// and text.
QStringList namesCutWithoutEllipsis(const QWidget *screen);
// The names the screen shows ending in an ellipsis: none in a window with room for them.
QStringList elidedNames(const QWidget *screen);
// The figures of the screen (amounts, quantities, numbers read left to right) a user cannot read whole: a
// field whose figure is wider than its room (noting whether it shows the sign that it is cut) or shown
// scrolled from its start, a label narrower than its figure, a table cell in view whose figure is wider
// than its column. Each named by its class and text.
QStringList cutFigures(const QWidget *screen);
// The figures of a table's rows in view, in the columns wholly in view, that it cuts: painted with an
// ellipsis ("0.0…" of a zero) or wider than their room. Each named by its heading, row and text.
QStringList cutCells(const QTableView *table);
// The text the table's delegate paints in the cell, as the table paints it.
QString paintedText(const QTableView *table, const QModelIndex &index);

// What keeps a sheet opened over a window from fitting it: its frame past the window's frame on its screen
// (the room a sheet has), or a part of it (its buttons, title, switches, fields) not shown whole, hidden,
// past the sheet's edges or cut by a view around it; each named by its class and text. Empty when it fits.
QStringList sheetPastWindow(const QWidget *sheet, const QList<const QWidget *> &parts);

// What the field's label for reasons says while it shows a refusal beside the field: empty when none shows.
QString saidBeside(const QWidget *field);
// Whether a label that says why the field refused its value stands beside the field: next to it on its
// line (within 16 points), or on the line right under it (within 16 points), over the field's width.
bool standsBeside(const QWidget *label, const QWidget *field);
// The views a reason said beside the field stands over that a user reads (another field showing something,
// a choice, a name or caption, a button, a table), each named by its class and text.
QStringList coveredBy(const QLabel *said, const QWidget *field);

// Every permission key the screen kinds' rules ask, as the JSON array a company's user holds.
std::string everyPermission();

} // namespace ui_testing
