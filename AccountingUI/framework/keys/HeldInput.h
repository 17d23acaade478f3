// What the user gives while the screen in view has something on its way that the next input depends on (its
// opening, a code's look-up, the offered cheques, a copy being built) is held, and given in the order given
// once it has come. The pieces that hold it (TypedAhead, OpeningInput, the spot kept through a copy's
// opening) each know what they wait for; the rule they share is here:
// - Every key is held in its turn, a command's key too: its shortcut is claimed so that it does not run ahead
//   of the keys typed before it (a save would go without them). Only the commands that leave the screen or
//   the program as it stands act at once whatever is held: the tab's close, the lock and the language.
// - Held keys are given as the keyboard gives them, through Qt's own shortcut path: a command's key runs its
//   command in its turn, a key the focused widget claims goes to it.
// - Nothing held is given while the program is locked, nor under a question, sheet or menu standing over the
//   screen's window, whether the user opened it meanwhile or what was given before asked it: it waits for
//   them to go.
#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

class QAction;
class QEvent;
class QKeyEvent;
class QWidget;

namespace ui {

class ScreenController;

// The command of `action` acts at once, whatever input is held.
void markActsAtOnce(QAction *action);
// Whether the key press is the key of such a command.
bool actsAtOnce(const QKeyEvent &key);

// The key of `action` reaches it also from a question, sheet or window standing modal over its own window,
// where Qt's shortcuts never look: for a command that waits for them itself (the language), not lost to them.
void markReachesUnderModals(QAction *action);

// Whether a key press is a command's (a chord of Ctrl, Alt or Meta, a function key, Escape) rather than
// typing.
bool isCommandKey(const QKeyEvent &key);

// For a holder's event filter: a command's key is about to run its shortcut (its ShortcutOverride): the
// shortcut is claimed, so that its press reaches the focused widget, where the holder holds it. False, the
// key left to act, for a command that acts at once.
bool claimForHolding(QEvent *shortcutOverride);

// The key press or release given to `to` as the keyboard gives it: offered to the widget first (it claims
// its own keys), then to the shortcuts live there, then the widget has it.
void giveKey(QWidget *to, const QKeyEvent &key);

// Whether a question, sheet or menu stands over the window, so that input given it would land under it.
bool isCovered(const QWidget *window);

// Waits until held input may be given to the screen: the program unlocked, nothing standing over its window.
// False when the screen went meanwhile, or no longer takes the keys (its program locked it away for good).
QCoro::Task<bool> untilGivable(QPointer<ScreenController> screen);

} // namespace ui
