// A document screen's opening: it reads what it needs, then puts in its new draft (or completes the one it
// was given), shows it whole and gives its first focus. Anything typed or chosen meanwhile would go under it,
// so the opening takes a wait on the screen (keys/InputGate.h): what is given meanwhile reaches the screen
// in its order once it has opened. The close, the lock and the language act at once, never behind a read
// that may hang. Screens whose opening puts in nothing over the user's typing take no wait: a list's or a
// report's search, a copy made in a screen's place (it keeps what that one showed), and the screens whose
// opening completes only a document the user has not touched (the treasury vouchers, the cheque
// operations, the journal entry).
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace ui {

class ScreenController;

// Runs `open` (the screen's opening) on the next turn; with `holds`, the input given the screen is kept
// from now until the opening has ended, and the screen reads as opening meanwhile: `showState` (which shows
// its document's state) runs now and once the opening has ended, however it ended.
void openHolding(ScreenController *screen, bool holds, std::function<QCoro::Task<void>()> open,
                 std::function<void()> showState = {});

// Whether the screen's opening has yet to end; and the state a document not saved shows: while the screen
// opens "Loading…", not an empty "New" form that the read may replace with the last saved document; once a
// document screen's opening failed, that it could not open.
bool isOpening(const ScreenController &screen);
QString unsavedState(const ScreenController &screen);

} // namespace ui
