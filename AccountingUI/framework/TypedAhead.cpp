#include "AccountingUI/framework/TypedAhead.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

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
    if (at != widget) {
        if (at)
            at->removeEventFilter(this);
        at = widget;
        if (at)
            at->installEventFilter(this);
    }
    holding = true;
}

void TypedAhead::stop() {
    if (at)
        at->removeEventFilter(this);
    at = nullptr;
    holding = false;
}

void TypedAhead::release(QWidget *in) {
    send(in, false);
}

void TypedAhead::releaseText(QWidget *in) {
    send(in, true);
}

void TypedAhead::drop() {
    stop();
    held.clear();
}

void TypedAhead::send(QWidget *in, bool textOnly) {
    stop();
    bool lost = false;
    // A key given on may start a new hold (a held Tab out of another code cell): the rest wait for it.
    while (!held.empty() && !holding) {
        const std::unique_ptr<QEvent> event = std::move(held.front());
        held.pop_front();
        if (textOnly && !isTyped(*event))
            continue;
        QWidget *to = in ? in->window()->focusWidget() : nullptr;
        if (!to) {
            lost = true;
            continue;
        }
        QCoreApplication::sendEvent(to, event.get());
    }
    if (lost)
        QApplication::beep();
}

bool TypedAhead::eventFilter(QObject *watched, QEvent *event) {
    if (holding && watched == at) {
        const bool committed = event->type() == QEvent::InputMethod &&
                               !static_cast<QInputMethodEvent *>(event)->commitString().isEmpty();
        if (event->type() == QEvent::KeyPress || committed) {
            held.emplace_back(event->clone());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
