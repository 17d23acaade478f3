// A key press given again later (held while a screen opened) as the keyboard gives it. The keyboard first
// offers a key to the focused widget (a field claims its own keys), and one it does not claim runs the
// enabled action or shortcut of the window it matches there (a save, a close, the language); a key that runs
// none goes to the focused widget. Matched by Qt's rules for a shortcut's context (the window, the widget,
// the widget with its children, the application) and a menu's entries, for sequences of one key.
#pragma once

class QKeyEvent;
class QObject;
class QWidget;

namespace ui {

// The one enabled action or shortcut the key runs with the focus on `focus`; none when none matches, or
// several (which Qt runs neither of).
QObject *commandForKey(QWidget *focus, const QKeyEvent &key);
// Whether the focused widget claims the key before the window's commands (its ShortcutOverride accepted).
bool claimsKey(QWidget *focus, const QKeyEvent &key);
// The key press given to `focus` as from the keyboard: to the widget when it claims it or no command
// answers it, else the command runs.
void giveKey(QWidget *focus, const QKeyEvent &key);

} // namespace ui
