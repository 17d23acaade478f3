// Typing that went on while a save ran stays in view, counted unsaved, and the next save updates the
// version just saved. A saved version the screen would not let the user edit (an invoice whose e-invoice
// went, an entry in a foreign currency, a voided document) takes no such update: the typing stays in view,
// the message line says it was not applied, and a save of it sends nothing and says so again, until
// Cancel shows the saved document.
#pragma once

namespace ui {

class ScreenController;

// After the answer of a save during which typing went on, the typing kept: throws the refusal the busy
// run shows when the saved version is not `editable` (as the screen's Edit tells).
void keepTypingOver(bool editable);

// Before a save: false, with the refusal on the message line and a beep, while the draft stands over a
// saved version that is not `editable`; a new document is always editable.
bool mayUpdateSaved(ScreenController *screen, bool editable);

} // namespace ui
