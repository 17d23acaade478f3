// The Edit menu's commands that change a text (undo, redo, cut, paste) reach the focused widget as their
// keys, so whatever watches a field's keys sees them as it sees the keyboard's: a cell scrolled out of view
// comes into view first, a table with no cell open sends a paste to the cell the user sees it go to.
#pragma once

#include <QKeySequence>

class QMenu;

namespace ui {

// Presses the standard key at the focused widget; nothing when none has the focus.
void pressAtFocus(QKeySequence::StandardKey standard);

// Adds the Edit menu's text commands to `menu`: undo, redo, cut, copy, paste and select all, each on its
// standard key, for the focused field. Those that change a text press their key at the focused widget;
// copy and select all call the field's own slot.
void addEditCommands(QMenu *menu);

} // namespace ui
