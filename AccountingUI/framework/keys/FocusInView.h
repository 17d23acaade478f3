// A page that scrolls around fields. A scroll area takes the focus on a click of its own: a click on a
// label or on empty space took the keys from the field being typed, to go nowhere. And Qt brings a widget
// into view only when its own Tab moves the focus: a field the program focused (New, Edit, a refused save,
// a question answered, a sheet closed) could be out of view, typed over unseen.
//
// Where a key goes, for every field and table cell: text lands only in a place the user sees whole,
// through every scroll area around it (a table's, the page's, a sheet's). A field or open cell that the
// wheel, a smaller window or a table's own scroll has moved away comes into view with the first key or
// text for it, before it lands; text with no place chosen for it is refused with a sign the user sees.
#pragma once

#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QStringView>
#include <Qt>

#include <functional>

class QAbstractItemView;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QScrollArea;
class QWidget;

namespace ui {

// The area takes no focus: a click on what takes no keys leaves them with the field being typed.
void leaveKeysToFields(QScrollArea *area);

// The same, and a widget given the focus inside the area other than by a click comes into view, in the
// area and in every scroll area between them; the view stays where it is when the widget is in it. Every
// widget focused inside the area takes text only in view (typeInView).
QMetaObject::Connection followFocus(QScrollArea *area);

// Gives the widget the focus and brings it into view, also when it held the focus already while the view
// was scrolled away from it.
void focusInView(QWidget *widget, Qt::FocusReason reason);

// Gives the focus back to a widget where the user left it (a tab or a screen shown again): the view stays
// where the user left it too, and the first key that reaches the widget brings it into view before it
// lands, so no key goes into a field out of sight.
void giveFocusBack(QWidget *widget);

// Scrolls every scroll area around the widget, innermost first, so that the widget shows whole, with a
// little room around it; one larger than the view shows its top and reading start.
// In a table, the cell the widget stands over comes into view within the table first.
void showInView(QWidget *widget);

// Scrolls every scroll area around the widget back to its top and reading start, as a page opens: another
// screen in the tab, or another document on a screen (a new one, one stepped to). Done as the page changes,
// before anything is said on it, so that what is said then (a refusal, a line's problem) and the field the
// focus goes to bring themselves into view from there.
void showFromTop(QWidget *widget);

// The part of the widget, from its top, that must show for its keys to land in view: all of a field, a
// table's headings down to its current row.
QSize keysLandIn(const QWidget *widget);

// Whether the widget shows whole through every scroll area around it within its window; along a side it
// is longer than a view, it fills that view.
bool showsWhole(const QWidget *widget);

// Text for the widget (keys, an input method's commit, a paste, the Edit menu's commands, which come as
// their keys) lands only while the widget shows whole: the first that does not brings it into view. Once
// per widget, for as long as it lives. A table is left to its cells, which come into view as they open.
void typeInView(QWidget *widget);
// The same for text put in by the program for the user (a paste into a cell): the widget comes into view
// first unless it shows whole.
void showForTyping(QWidget *widget);

// Refuses text: a beep, and a note at `where` (in the widget's coordinates) saying why, by default that
// no place was chosen for it and where typing goes.
void refuseTyping(QWidget *widget, QRect where, QStringView why = u"typing.nowhere");
// Where such a note stands on a table's viewport: over its current cell when the text was for it and it
// shows, else at the press that chose no cell, else over the whole view.
QRect refusalPlace(const QAbstractItemView *view, bool forCurrent, QPoint pressedAt);

// The text a key, an input method's commit or a paste (its key, the clipboard holding text) carries, as
// the way to put it into a field; none for any other event. For the event being delivered only.
std::function<void(QLineEdit *)> textOf(QEvent *event);

// Whether a table that gets the focus for this reason is aimed at its current cell: a Tab or the program's
// own focus is; a click says itself where it went, and a window, popup or menu bar coming back, or the focus
// given back where the user left it (giveFocusBack), leaves the aim as it was.
bool focusAimsAtCurrent(const QWidget *table, Qt::FocusReason reason);

// A key that only holds a modifier (Shift, Ctrl, Alt, Meta, AltGr, a lock), for a shortcut or a wheel: it
// goes to no field.
bool holdsOnlyAModifier(const QKeyEvent *key);
// A key that types a character: printable text, no command key held.
bool typesText(const QKeyEvent *key);
// Whether the event changes the text of the field it reaches: a typed character, an input method's
// commit, Backspace, Delete, a paste, a cut, an undo or a redo.
bool changesText(const QEvent *event);

} // namespace ui
