#include "AccountingUI/framework/keys/TypedAhead.h"

#include "AccountingUI/framework/Screen.h"
#include "AccountingUI/framework/keys/HeldInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

bool isTyped(const QEvent &event) {
    if (event.type() == QEvent::InputMethod)
        return true;
    const auto &key = static_cast<const QKeyEvent &>(event);
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || key.text().isEmpty())
        return false;
    for (const QChar c : key.text())
        if (!c.isPrint())
            return false;
    return true;
}

// A command's key still runs after a refusal, in its turn (a save then says what stops it); Escape, which
// would give up the code refused, goes with the keys that would have moved on.
bool isCommand(const QEvent &event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(event);
    return isCommandKey(key) && key.key() != Qt::Key_Escape;
}

} // namespace

void TypedAhead::hold(QWidget *widget) {
    if (!holding)
        qApp->installEventFilter(this);
    at = widget;
    window = widget ? widget->window() : nullptr;
    focusBefore = QApplication::focusWidget();
    holding = true;
    ++round;
}

void TypedAhead::stop() {
    notePlace();
    if (holding)
        qApp->removeEventFilter(this);
    at = nullptr;
    window = nullptr;
    holding = false;
}

QCoro::Task<void> TypedAhead::release(QWidget *in, std::function<void()> moveOn) {
    return sendOnceAskable(in, false, std::move(moveOn));
}

QCoro::Task<void> TypedAhead::releaseText(QWidget *in, std::function<void()> moveOn) {
    return sendOnceAskable(in, true, std::move(moveOn));
}

void TypedAhead::drop() {
    stop();
    held.clear();
    ++round;
}

// Under the lock view the screen is hidden: a focus moved on there would take the keys the user types on the
// lock view, and keys given there would land where nobody sees them. They wait for the unlock, as the
// screen's questions do, and for a question or menu over the window to go; the lock view's own keys, and a
// question's, are not held meanwhile.
QCoro::Task<void> TypedAhead::sendOnceAskable(QPointer<QWidget> in, bool textOnly,
                                              std::function<void()> moveOn) {
    stop();
    QPointer<TypedAhead> self(this);
    QPointer<ScreenController> screen = in ? screenOf(in) : nullptr;
    const quint64 giving = round;
    const bool givable = !screen || co_await untilGivable(screen);
    if (!givable || !self || round != giving || !in) {
        if (self && round == giving)
            drop();
        co_return;
    }
    const bool clickedFirst = !held.empty() && !held.front().event;
    if (moveOn && !clickedFirst)
        moveOn();
    bool lost = false;
    bool beforeClick = true;
    // A key given on may start a new hold (a held Tab out of another code cell): the rest wait for it. One
    // that brings up a question (a save's) leaves the rest waiting until it has gone.
    while (self && !held.empty() && !holding && round == giving) {
        if (screen && isCovered(screen->window())) {
            const bool again = co_await untilGivable(screen);
            if (!again || !self)
                co_return;
            if (holding || round != giving)
                break;
            continue;
        }
        const Held next = std::move(held.front());
        held.pop_front();
        if (!next.event) {
            beforeClick = false;
            next.place();
            continue;
        }
        if (beforeClick && textOnly && !isTyped(*next.event) && !isCommand(*next.event))
            continue;
        QWidget *to = in ? in->window()->focusWidget() : nullptr;
        if (beforeClick && to && !in->isAncestorOf(to) && to != in)
            to = nullptr;
        if (!to) {
            lost = true;
            continue;
        }
        if (next.event->type() == QEvent::KeyPress)
            giveKey(to, *static_cast<const QKeyEvent *>(next.event.get()));
        else
            QCoreApplication::sendEvent(to, next.event.get());
    }
    if (lost)
        QApplication::beep();
}

bool TypedAhead::isWatched(QObject *watched) const {
    auto *widget = qobject_cast<QWidget *>(watched);
    return widget && window && widget->window() == window;
}

// Keys typed at the field held, and after a click anywhere in its window, are held.
bool TypedAhead::holdsKeysOf(QObject *watched) const {
    return watched == at || placePending ||
           std::any_of(held.begin(), held.end(), [](const Held &each) { return !each.event; });
}

void TypedAhead::clicked() {
    notePlace();
    placePending = true;
}

// The place a click chose is where the focus went; a click that left the focus where it was (on a scroll
// bar, on a field typed into after the hold) chose nothing, but on a table, where the click says itself where
// its text goes, and on the field held, whose keys would otherwise go where its Tab leads: clicked back into,
// it keeps them, its caret where the click put it.
void TypedAhead::notePlace() {
    if (!placePending)
        return;
    placePending = false;
    QWidget *chosen = QApplication::focusWidget();
    const bool heldField = chosen && chosen == at;
    if (!chosen || (chosen == focusBefore && !heldField && !qobject_cast<QAbstractItemView *>(chosen)))
        return;
    focusBefore = chosen;
    std::function<void()> place;
    if (heldField)
        place = [field = QPointer<QWidget>(chosen), elsewhere = placeOf ? placeOf(chosen) : nullptr] {
            if (field && field->isVisible())
                field->setFocus(Qt::MouseFocusReason);
            else if (elsewhere)
                elsewhere();
        };
    else if (placeOf)
        place = placeOf(chosen);
    if (!place)
        place = [widget = QPointer<QWidget>(chosen)] {
            if (widget)
                widget->setFocus(Qt::MouseFocusReason);
        };
    // Two clicks with no key between them: the last one chose.
    if (!held.empty() && !held.back().event)
        held.back().place = std::move(place);
    else
        held.push_back({{}, std::move(place)});
}

bool TypedAhead::eventFilter(QObject *watched, QEvent *event) {
    if (!holding || !isWatched(watched))
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The press gives the focus as it goes on; where it went is noted on its release or the next key.
        if (!placePending)
            clicked();
        break;
    case QEvent::MouseButtonRelease:
        notePlace();
        break;
    case QEvent::ShortcutOverride:
        // A command's key waits its turn behind the keys held before it.
        if (holdsKeysOf(watched) && claimForHolding(event))
            return true;
        break;
    case QEvent::KeyPress:
        if (!holdsKeysOf(watched))
            break;
        notePlace();
        held.push_back({std::unique_ptr<QEvent>(event->clone()), {}});
        return true;
    case QEvent::InputMethod:
        if (static_cast<QInputMethodEvent *>(event)->commitString().isEmpty() || !holdsKeysOf(watched))
            break;
        notePlace();
        held.push_back({std::unique_ptr<QEvent>(event->clone()), {}});
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
