// Keys typed before the place they are meant for is there: after Tab out of a code cell the focus moves on
// only once the code's item has come, and after a sale button the new line's code cell opens only once its
// item has come. A user who types on meanwhile means the field the focus then goes to, so the keys (and an
// input method's committed text) are held at the widget that would take them, and given to the focused
// field in their order once it is there. Keys that reach any other widget meanwhile are not held.
#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

class QEvent;
class QWidget;

namespace ui {

class TypedAhead : public QObject {
public:
    using QObject::QObject;
    // From now on the keys that reach `at` are held (with those still held before).
    void hold(QWidget *at);
    bool isHolding() const { return holding; }
    // The held keys go, in their order, to the focus widget of `in`'s window; a key that starts a new hold
    // leaves the ones after it held. With no focus widget they go nowhere, with a beep.
    void release(QWidget *in);
    // The focus did not move on (a code refused): only the typed text goes to the focus widget, where the
    // user sees the caret; the keys that would have moved on (Tab, Return, arrows) are dropped.
    void releaseText(QWidget *in);
    // Nothing shows where the held keys would go (the caller has said why): they are dropped.
    void drop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stop();
    void send(QWidget *in, bool textOnly);

    bool holding = false;
    QPointer<QWidget> at;
    std::deque<std::unique_ptr<QEvent>> held;
};

} // namespace ui
