// A document screen's opening: it reads what it needs, then shows the kind's newest document or puts in its
// new draft (or completes the one it was given), shows it whole and gives its first focus. Anything typed or
// chosen meanwhile would go under it, so the opening takes a wait on the screen (keys/InputGate.h): what is
// given meanwhile reaches the screen in its order once it has opened. The close, the lock and the language
// act at once, never behind a read that may hang. Every document screen opens so (the invoices, orders and
// stock vouchers, the treasury vouchers and cheque operations, the journal entry), a copy made in a screen's
// place too (it offers its commands once it has opened); screens whose opening puts in nothing over the
// user's typing take no wait: a list's or a report's search.
#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace ui {

class ScreenController;

// Runs `open` (the screen's opening) on the next turn; the input given the screen is kept from now until the
// opening has ended. With `holds` (not a copy, which shows what the screen it stands for showed), the screen
// reads as opening meanwhile: `showState` (which shows its document's state) runs now and once the opening
// has ended, however it ended; and `takesTyping` says whether the document it ended on takes typing: one
// that does not (a saved one) refuses what was typed.
void openHoldingFor(ScreenController *screen, bool holds, std::function<QCoro::Task<void>()> open,
                    std::function<void()> showState, std::function<bool()> takesTyping);

// The same for a screen whose document takes typing while it is edited (`isEditing`). One opened for a saved
// document (a list's row) takes what was given meanwhile as given it: the user knew what it would show.
template <class Screen>
void openHolding(Screen *screen, bool holds, std::function<QCoro::Task<void>()> open,
                 std::function<void()> showState = {}) {
    QPointer<Screen> self(screen);
    const bool forItsDocument = screen->saved.has_value();
    openHoldingFor(screen, holds, std::move(open), std::move(showState),
                   [self, forItsDocument] { return self && (forItsDocument || self->isEditing); });
}

// Whether the screen's opening has yet to end; and the state a document not saved shows: while the screen
// opens "Loading…", not an empty "New" form that the read may replace with the last saved document; once a
// document screen's opening failed, that it could not open.
bool isOpening(const ScreenController &screen);
QString unsavedState(const ScreenController &screen);

} // namespace ui
