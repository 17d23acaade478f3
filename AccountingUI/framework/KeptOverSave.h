// Typing that went on while a save ran stays in view, counted unsaved, and the next save updates the
// version just saved. A saved version the screen would not let the user edit (an invoice whose e-invoice
// went, an entry in a foreign currency, a voided document) takes no such update: the typing stays in view,
// the message line says it was not applied, and a save of it sends nothing and says so again, until
// Cancel shows the saved document.
#pragma once

#include "AccountingUI/framework/keys/InputGate.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace ui {

class ScreenController;

// Throws the refusal "client.typingNotApplied" while the draft stands over a saved version that is not
// `updatable` (as the screen's Edit tells; a new document always is). After the answer of a save during
// which typing went on, the busy run shows it; before a save, the save command shows it with a beep, as
// it shows a draft it refuses, and sends nothing.
void throwUnlessUpdatable(bool updatable);

// After New started another document: the typing is gone, and so is the line saying that it, or input
// given while the screen waited, was not applied (a fresh copy would carry it on). Cancel clears the line
// whole: what it said was about the edit.
void forgetNotApplied(ScreenController *screen);

// The save `job` of a screen whose save ends on the saved record, read only (a cheque operation): nothing
// typed then would be saved, so what the user gives while it is on its way is kept and given once its answer
// is on the screen, taken or refused, as given a moment later. Answers as the busy run does.
QCoro::Task<bool> saveEndingReadOnly(ScreenController *screen, std::function<QCoro::Task<void>()> job);
// The same keeping for a save run otherwise (the counter's sale, through its credit question): beside the
// save's own wait, through which typing would go on, it keeps all until ended, once the answer is shown.
[[nodiscard]] InputGate::Wait keptUntilSaved(ScreenController *screen);

} // namespace ui
