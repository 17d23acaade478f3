// What the user gives a screen while it opens. From its first showing until the jobs it runs as it opens
// have ended (one following another with no turn of the event loop between them), what it shows is not yet
// what it read: a new document, its defaults and the first focus come as the reads end, over anything typed
// or chosen meanwhile. So the clicks and keys aimed at the screen meanwhile wait, and reach it in their order
// once it has opened and given its first focus: a click then chooses where the keys after it land, and a
// choice clicked (a payment mode) is made over the defaults, not undone by them.
//
// Held: a press (with its moves and release) on the screen, the keys and an input method's text that reach a
// widget of the screen, and after a press on the screen the keys that reach the widget the focus was on then
// (a press held gives no focus). Not held: input to another window (a popup, a question), a press on the
// shell's own parts (the keys after it go where it put them, and the focus goes back there once the held
// input has reached the screen), shortcuts, wheels, and Escape while nothing is held (it leaves the screen).
// Held input waits for an unlock; for a screen no longer shown once it opened it goes nowhere, with a beep.
// While input is held the screen runs an errand, so that a language switch makes its copy after it.
#pragma once

#include <QObject>

#include <functional>

namespace ui {

class ScreenController;

// Watches the screen's opening; the screen's base makes one for every screen.
void watchOpening(ScreenController *screen);
// Whether the screen is opening: shown, its opening jobs not yet ended.
bool isOpening(const ScreenController *screen);
// Whether the opening holds the screen's input now (not after letOpeningInputThrough).
bool holdsOpeningInput(const ScreenController *screen);
// Runs `then` as the screen's opening ends, before the input held meanwhile reaches it (nothing when the
// context goes first).
void whenOpened(ScreenController *screen, QObject *context, std::function<void()> then);

// The screen's opening holds no input: a copy made in a screen's place, which keeps what that one showed,
// was given back the field the user was typing into, and the keys go on there as it opens.
void letOpeningInputThrough(ScreenController *screen);

} // namespace ui
