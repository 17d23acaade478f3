// How quick hands' harness gives a script's gestures to the window (QuickHands.h): the run's hands, the idle
// wait slow hands take between steps, and each gesture as a user gives it.
#pragma once

#include "support/HeldReplies.h"
#include "ui/HeldShell.h"
#include "ui/QuickHands.h"

#include <atomic>
#include <functional>

namespace quick_hands {

struct Kind;

// One run of a script: its window, the answers held (quick hands), and the step being given.
struct Hands {
    Hands(held_shell::LockedShell &shell, testing_support::AllHeld &held, bool quick)
        : shell(shell), held(held), quick(quick) {}
    held_shell::LockedShell &shell;
    testing_support::AllHeld &held;
    bool quick;
    // A save the script leaves unanswered: its answer (every write asked from then on) waits here until the
    // script's end, ten seconds at most.
    testing_support::ServerGate hung{true};
    std::atomic<bool> hangs = false;
    // Quick hands: while a step waits, before it is given, for what it needs (what comes into view meanwhile
    // came before it).
    bool before = false;
    // The last step given asked the final payment and met none (a question came in its place): it gave its
    // Ctrl+S alone.
    bool finalUnmet = false;
    // Quick hands: told each time the hands go on to the next step, or give the step once it waited.
    std::function<void()> moved;
    void waiting(bool now) {
        before = now;
        if (moved)
            moved();
    }
    // Quick hands: told as the answers held go.
    std::function<void()> lettingGo;
    // Quick hands: looks at what is in view, each time the answers let go within a step have landed, so that
    // what stood for a moment only is seen.
    std::function<void()> looking;
    void letGo() {
        if (lettingGo)
            lettingGo();
        held.letGo();
    }
};

QWidget *window(held_shell::LockedShell &shell);
ui::ScreenController *topScreen(held_shell::LockedShell &shell);
// A question or sheet standing, none while none does.
QDialog *shownSheet();
// The line edit a header field types into: the field itself or the first within it.
QLineEdit *lineOf(QWidget *field);

// Nothing on its way and nothing kept: the screen as a user who waits would meet it.
bool quiet(Hands &hands);
// Waits until the window is quiet and stays so; false after the time out.
bool untilIdle(Hands &hands, int timeoutMs = 15000);

// Gives the step to the window. `own` is the class of the kind's screen: another screen in view (one it
// opened) takes only the gestures that need nothing of the kind.
void give(Hands &hands, const Kind &kind, const QMetaObject *own, const Step &step);

} // namespace quick_hands
