// While a card's or a sheet's job runs (a save on its way) its choices take no input: a press, a key or a
// wheel on a check box, a segment or a drop-down of it is refused whole, so the focus stays in the field
// being typed and what is sent is what shows. A refused click used to focus the choice, and when the save
// ended and the choice was disabled the focus went on to the next control (the shell's Back, which the
// next Space pressed).
#pragma once

class QWidget;

namespace ui {

// Called with the screen's busy state each time it changes.
void refusePressesWhileBusy(QWidget *screen, bool busy);

// A sheet's whole input while its save runs: its choices as above, and its text fields read-only (those the
// form left writable), keeping their text, cursor and selection, so keys typed meanwhile change nothing.
void refuseInputWhileBusy(QWidget *sheet, bool busy);

} // namespace ui
