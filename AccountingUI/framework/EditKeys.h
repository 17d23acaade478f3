// The Edit menu's commands that change a text (undo, redo, cut, paste) reach the focused widget as their keys,
// so whatever watches a field's keys sees them as it sees the keyboard's: a cell scrolled out of view refuses
// them, a table with no cell open sends a paste to the cell the user sees it go to.
#pragma once

#include <QKeySequence>

namespace ui {

// Presses the standard key at the focused widget; nothing when none has the focus.
void pressAtFocus(QKeySequence::StandardKey standard);

} // namespace ui
