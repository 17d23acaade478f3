// What the user gives a document screen while it opens. A document screen's opening reads what it needs,
// then puts in its new draft (or completes the one it was given), shows it whole and gives its first focus:
// anything typed or chosen meanwhile would go under it, lost with no sign. So from the screen's first
// showing until its opening has ended, the clicks and keys aimed at it wait, and reach it in their order once
// it has opened: a click then chooses where the keys after it land, a choice clicked (a payment mode) is made
// over the new draft's defaults, and a command's key (a save) pressed after held input runs in its place,
// after the keys typed before it. The close, the lock and the language act at once, never held behind a read
// that may hang: a close asks about the typing held, and the typing waits for the unlock. Screens whose
// opening puts in nothing over the user's typing hold nothing: a list's or a report's search (a newer one
// replaces one on its way), a copy made in a screen's place (it keeps what that one showed), and the screens
// whose opening completes only a document the user has not touched (the treasury vouchers, the cheque
// operations, the journal entry).
//
// Held: a press (with its moves and release) on the screen, the keys and an input method's text that reach a
// widget of the screen or its window with no focus, and after a press on the screen the keys that reach the
// widget the focus was on then. Not held: input to another window (a popup, a question), a press on the
// shell's own parts (the keys after it go where it put them, and the focus goes back there once the held
// input has reached the screen), wheels, and Escape or a command's key while nothing is held (it acts at
// once, but for a paste, a cut, an undo or a redo). Held input waits for an unlock, and for a question or
// menu over the window to go; for a screen no longer shown once it opened it goes nowhere, with a beep. While
// input is held the screen runs an errand, so that a language switch makes its copy after it.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace ui {

class ScreenController;

// Runs `open` (the screen's opening) on the next turn; with `holds`, the input given the screen is held
// from now until the opening has ended, and the screen reads as opening meanwhile: `showState` (which shows
// its document's state) runs now and once the opening has ended, however it ended.
void openHolding(ScreenController *screen, bool holds, std::function<QCoro::Task<void>()> open,
                 std::function<void()> showState = {});

// Whether the screen's opening has yet to end; and the state a document not saved shows: while the screen
// opens "Loading…", not an empty "New" form that the read may replace with the last saved document.
bool isOpening(const ScreenController &screen);
QString unsavedState(const ScreenController &screen);

// Whether what is given the screen is held now: its opening has not ended, or what it held has yet to reach
// it.
bool holdsOpeningInput(const ScreenController &screen);
// Whether the user gave the screen input that is held for it: typing not yet on it, which a close asks about.
bool holdsGivenInput(const ScreenController &screen);

} // namespace ui
