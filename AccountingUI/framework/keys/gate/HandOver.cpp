#include "AccountingUI/framework/keys/gate/GateState.h"

#include <QApplication>

namespace ui {

namespace {

// The path from `screen` down to `widget`: the place of each among its parent's child widgets.
std::optional<QList<int>> pathTo(const QWidget *screen, const QWidget *widget) {
    QList<int> path;
    for (const QWidget *at = widget; at != screen; at = at->parentWidget()) {
        const QWidget *parent = at ? at->parentWidget() : nullptr;
        if (!parent)
            return std::nullopt;
        path.prepend(int(parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).indexOf(at)));
    }
    return path;
}

// The widget of `screen` at `path`, when it is of the class `like` is.
QWidget *widgetAt(QWidget *screen, const QList<int> &path, const QWidget *like) {
    QWidget *at = screen;
    for (const int place : path) {
        const QList<QWidget *> children = at->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (place < 0 || place >= children.size())
            return nullptr;
        at = children[place];
    }
    return at->metaObject() == like->metaObject() ? at : nullptr;
}

} // namespace

using gate::Gate;
using gate::isMouse;
using gate::Kept;
using gate::ScreenGate;

bool InputGate::handOver(ScreenController *from, ScreenController *to,
                         std::function<void(ScreenController *, const QString &)> runOn) {
    Gate &gate = Gate::shared();
    ScreenGate *state = from ? Gate::of(*from) : nullptr;
    if (!state || state->kept.empty() || !to)
        return false;
    std::deque<Kept> kept = std::exchange(state->kept, {});
    const QSet<int> keys = state->keptKeys;
    gate.dropInput(state);
    ScreenGate *copy = gate.make(to);
    bool dropped = false;
    for (Kept &each : kept) {
        if (each.command) {
            if (!runOn || each.commandId.isEmpty()) {
                dropped = true;
                continue;
            }
            each.command = [runOn, copied = QPointer<ScreenController>(to), id = each.commandId] {
                if (copied)
                    runOn(copied, id);
            };
            copy->kept.push_back(std::move(each));
            continue;
        }
        // A click goes to the copy's widget made in the place of the one clicked (its cell, on a table), at
        // the same place on it, mirrored where the copy is laid out the other way; else to what stands there.
        QWidget *was = each.target;
        each.target = nullptr;
        if (was && each.event && isMouse(each.event->type()) && was->width() > 0 && was->height() > 0)
            if (const std::optional<QList<int>> path = pathTo(from, was))
                if (QWidget *now = widgetAt(to, *path, was)) {
                    each.target = now;
                    double across = each.at.x() / was->width();
                    if (to->layoutDirection() != each.direction)
                        across = 1.0 - across;
                    each.share = QPointF(across, each.at.y() / was->height());
                }
        copy->kept.push_back(std::move(each));
    }
    copy->keptKeys = keys;
    if (dropped)
        QApplication::beep();
    gate.changed(copy);
    if (copy->waits.isEmpty())
        gate.giveSoon(copy);
    return dropped;
}

} // namespace ui
