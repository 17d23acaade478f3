// Taking apart what a view built, for views that build their widgets again (after a language switch, for a
// new state): a widget may be the very one whose click started the rebuild, still inside its click.
#pragma once

#include <QList>

class QLayout;
class QObject;
class QWidget;

namespace ui {

// The widget leaves its parent at once, hidden, and is deleted once the event under way has ended.
void deleteSoon(QWidget *widget);
// Empties the layout, nested layouts included, its widgets going as deleteSoon takes them.
void clearLater(QLayout *layout);
// Widgets made before it is known where they go, or whether they go anywhere (a field or a total only some
// kinds lay out): each still without a parent when `owner` goes is deleted with it. Those a layout took go
// with their parent, as any child does.
void ownUnplaced(QObject *owner, const QList<QWidget *> &widgets);

} // namespace ui
