// What a quick-hands run ends with, read off the shell: the label saying a refusal, and the screen in view as
// the harness compares it (the requests are in QuickHands.h).
#pragma once

#include <QLabel>
#include <QMetaObject>
#include <QStringList>

namespace held_shell {
class LockedShell;
}

namespace quick_hands {

struct Kind;

// The label saying a refusal of what was given while the screen waited, in view: the message line or one
// beside a field; none where none is.
const QLabel *refusalInView(held_shell::LockedShell &shell);

// The screen in view, line by line; `own` is the class of the kind's screen: another screen in view is told
// by its title alone.
QStringList screenOf(held_shell::LockedShell &shell, const Kind &kind, const QMetaObject *own);

} // namespace quick_hands
