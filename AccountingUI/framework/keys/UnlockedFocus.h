// The focus a screen gives by itself (its opening's first focus, a new document's first field) while the
// program is locked: the screen is hidden under the lock view, and a focus given to it there would take the
// keys from the password field, to go nowhere the user sees. It waits for the unlock instead, and is given
// on the turn after it, once the window shows the screen again and gave back the focus it had at the lock;
// of the focuses given meanwhile the last one counts. Keys held for the screen meanwhile are given after it.
#pragma once

#include <functional>

class QWidget;

namespace ui {

class ScreenController;

// True when the program is locked now: `give` then runs with the field once it is unlocked, unless the
// field or the screen went meanwhile, or the screen gave another focus while still locked.
bool focusWaitsForUnlock(ScreenController *screen, QWidget *field, std::function<void(QWidget *)> give);

// The widget of the screen holding its window's focus, which a step or a read landing takes from the fields
// for `to` (none: nowhere); none where the keys are elsewhere. Out of view (the program locked, its tab away)
// with the keys left on it, the screen leaves them on `to` instead: they come back there once it shows, as
// the landing would have left them in view.
QWidget *keysLettingGo(ScreenController *screen, QWidget *to);

} // namespace ui
