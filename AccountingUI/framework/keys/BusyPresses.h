// While a sheet's save runs its input goes nowhere: a press, a key or a wheel on a check box, a segment or a
// drop-down of it is refused whole (a press or a key with a beep and a word beside it), and its text fields
// are read-only, so what is sent is what shows. (A screen's own jobs are waits of the input gate, which keeps
// what is given meanwhile: keys/InputGate.h.)
#pragma once

class QWidget;

namespace ui {

// A sheet's whole input while its save runs: its choices as above, and its text fields read-only (those the
// form left writable), keeping their text, cursor and selection, so keys typed meanwhile change nothing.
void refuseInputWhileBusy(QWidget *sheet, bool busy);

} // namespace ui
