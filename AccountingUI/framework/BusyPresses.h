// While a card's job runs (a save on its way) its choices take no input: a press on a check box, a
// segment or a drop-down of the card is refused whole, so the focus stays in the field being typed. A
// refused click used to focus the choice, and when the save ended and the choice was disabled the focus
// went on to the next control (the shell's Back, which the next Space pressed).
#pragma once

class QWidget;

namespace ui {

// Called with the screen's busy state each time it changes.
void refusePressesWhileBusy(QWidget *screen, bool busy);

} // namespace ui
