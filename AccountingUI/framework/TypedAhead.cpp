#include "AccountingUI/framework/TypedAhead.h"

#include "AccountingUI/framework/Screen.h"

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
// screen's questions do, and the lock view's own keys are not held meanwhile.
QCoro::Task<void> TypedAhead::sendOnceAskable(QPointer<QWidget> in, bool textOnly, std::function<void()> moveOn) {
    ScreenController *screen = in ? screenOf(in) : nullptr;
    if (!screen || !screen->app || !screen->app->holdsQuestions(screen)) {
        send(in, textOnly, moveOn);
        co_return;
    }
    stop();
    QPointer<TypedAhead> self(this);
    const quint64 waiting = round;
    const bool askable = co_await ScreenController::untilAskable(screen);
    if (!self || round != waiting)
        co_return;
    if (!askable || !in) {
        drop();
        co_return;
    }
    send(in, textOnly, moveOn);
}

void TypedAhead::send(QWidget *in, bool textOnly, const std::function<void()> &moveOn) {
    stop();
    const bool clickedFirst = !held.empty() && !held.front().event;
    if (moveOn && !clickedFirst)
        moveOn();
    bool lost = false;
    bool beforeClick = true;
    // A key given on may start a new hold (a held Tab out of another code cell): the rest wait for it.
    while (!held.empty() && !holding) {
        const Held next = std::move(held.front());
        held.pop_front();
        if (!next.event) {
            beforeClick = false;
            next.place();
            continue;
        }
        if (beforeClick && textOnly && !isTyped(*next.event))
            continue;
        QWidget *to = in ? in->window()->focusWidget() : nullptr;
        if (beforeClick && to && !in->isAncestorOf(to) && to != in)
            to = nullptr;
        if (!to) {
            lost = true;
            continue;
        }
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
// bar, on the field itself) chose nothing, but on a table, where the click says itself where its text goes.
void TypedAhead::notePlace() {
    if (!placePending)
        return;
    placePending = false;
    QWidget *chosen = QApplication::focusWidget();
    if (!chosen || (chosen == focusBefore && !qobject_cast<QAbstractItemView *>(chosen)))
        return;
    focusBefore = chosen;
    std::function<void()> place = placeOf ? placeOf(chosen) : std::function<void()>();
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
