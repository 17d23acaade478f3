// Keys typed before the place they are meant for is there: after Tab out of a code cell the focus moves on
// only once the code's item has come, and after a sale button the new line's code cell opens only once its
// item has come. A user who types on meanwhile means the field the focus then goes to, so the keys (and an
// input method's committed text) are held at the widget that would take them, and given in their order
// once it is there. A click in its window meanwhile chooses another place for the keys typed after it,
// wherever they reach the window: they are held too, and go to that place once the keys typed before the
// click went where those were meant. A command's key is held in its turn with them (a save acts on what was
// typed before it), but for the close, the lock and the language, which act at once (keys/HeldInput.h). Keys
// that reach another widget with no click before them, or another window (a popup, a dialog), are not
// held. While the program is locked, or a question or menu stands over the window, the held keys wait for
// it to go, and nothing is held meanwhile: what the user types on the lock view is the lock view's.
#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QWidget;

namespace ui {

class TypedAhead : public QObject {
public:
    using QObject::QObject;
    // The way back to the place a click gave the focus to, taken while it is there; by default the widget
    // that got the focus takes it again.
    std::function<std::function<void()>(QWidget *)> placeOf;

    // From now on the keys that reach `at`, and after a click those that reach its window, are held (with
    // those still held before).
    void hold(QWidget *at);
    bool isHolding() const { return holding; }
    // The held keys go where they were meant: `moveOn` gives the focus to the field the keys typed before
    // any click are for, and they go, in their order, to the focus widget of `in`'s window; the keys typed
    // after a click go to the place it chose. A click before any key leaves the focus where it chose, and
    // `moveOn` is not run. A key that starts a new hold leaves the ones after it held. With no focus widget
    // in `in` the keys before a click go nowhere, with a beep. While the screen of `in` may not ask (the
    // program locked) all of it waits until it may; the task ends once the keys went.
    QCoro::Task<void> release(QWidget *in, std::function<void()> moveOn = {});
    // The focus did not move on (a code refused): of the keys typed before any click only the typed text
    // goes to the field `moveOn` focuses, where the user sees the caret; the keys that would have moved on
    // (Tab, Return, arrows) are dropped. The keys after a click go to its place as release gives them.
    QCoro::Task<void> releaseText(QWidget *in, std::function<void()> moveOn = {});
    // Nothing shows where the held keys would go (the caller has said why): they are dropped.
    void drop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A held key, or the place a click chose for the keys after it.
    struct Held {
        std::unique_ptr<QEvent> event;
        std::function<void()> place;
    };

    void stop();
    QCoro::Task<void> sendOnceAskable(QPointer<QWidget> in, bool textOnly, std::function<void()> moveOn);
    bool isWatched(QObject *watched) const;
    bool holdsKeysOf(QObject *watched) const;
    void clicked();
    void notePlace();

    bool holding = false;
    QPointer<QWidget> at;
    QPointer<QWidget> window;
    // The focus before the last click, and whether the place it chose is still to be noted.
    QPointer<QWidget> focusBefore;
    bool placePending = false;
    std::deque<Held> held;
    // Each hold and drop starts a new round: a release still waiting for the unlock then gives nothing.
    quint64 round = 0;
};

} // namespace ui
