// Taking apart what a view built, for views that build their widgets again (after a language switch, for a
// new state): a widget may be the very one whose click started the rebuild, still inside its click.
#pragma once

class QLayout;
class QWidget;

namespace ui {

// The widget leaves its parent at once, hidden, and is deleted once the event under way has ended.
void deleteSoon(QWidget *widget);
// Empties the layout, nested layouts included, its widgets going as deleteSoon takes them.
void clearLater(QLayout *layout);

} // namespace ui
