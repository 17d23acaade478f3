// What of a screen a narrow window hides sideways: the checks of the screens at the smallest window.
#pragma once

#include <QStringList>

#include <string>

class QWidget;

namespace ui_testing {

// What of the screen runs past the width of the scroll area that shows it, or is cut at the width it has:
// the screen wider than the view, a label, field or button not whole within the view's width (the cells
// and fields of a table or pane with scroll bars of its own are that pane's), a label or button narrower
// than its text, a cut-short label showing an ellipsis. Each named by its class and text.
QStringList sidewaysFaults(const QWidget *screen);

// Every permission key the screen kinds' rules ask, as the JSON array a company's user holds.
std::string everyPermission();

} // namespace ui_testing
