// A question a screen asks once its job has ended (a voucher's repeated cheque), which the screen's copy may
// ask in its place: held over the lock through a language switch, it comes worded in the language in force
// over the copy the shell shows at the unlock, and the copy goes on with the answer.
#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace ui {

class ScreenController;

// Ends once the screen's questions may show (`ScreenController::untilAskable`) and answers the screen to
// ask the question over and go on with: the screen itself, or the copy a switch put in its place while the
// question waited (made from the screen as it was, so it carries the draft the question is about); none
// when the screen went.
QCoro::Task<ScreenController *> untilAskableHere(QPointer<ScreenController> screen);

// The screen the shell set aside for the copy that asks its question goes once its errands have ended (at
// once when it runs none), its question handed over: the wait that hands it over never deletes it.
void dropOnceAnswered(ScreenController *screen);

// The screen holds a question over the lock that its copy may ask (one asked once the screen's job ended,
// so the screen runs no other that holds one).
bool handsOverQuestions(const ScreenController *screen);

} // namespace ui
