// A page that scrolls around fields. A scroll area takes the focus on a click of its own: a click on a
// label or on empty space took the keys from the field being typed, to go nowhere. And Qt brings a widget
// into view only when its own Tab moves the focus: a field the program focused (New, Edit, a refused save,
// a question answered, a sheet closed) could be out of view, typed over unseen.
#pragma once

#include <QMetaObject>
#include <Qt>

class QScrollArea;
class QWidget;

namespace ui {

// The area takes no focus: a click on what takes no keys leaves them with the field being typed.
void leaveKeysToFields(QScrollArea *area);

// The same, and a widget given the focus inside the area other than by a click comes into view, in the
// area and in every scroll area between them; the view stays where it is when the widget is in it.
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
void showInView(QWidget *widget);

} // namespace ui
