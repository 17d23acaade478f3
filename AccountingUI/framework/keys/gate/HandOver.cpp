#include "AccountingUI/framework/keys/gate/GateState.h"

#include "AccountingUI/framework/keys/FocusSpot.h"
#include "AccountingUI/framework/keys/ShownCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

// The id of `to`'s command the user would have given with the command `id` of `from`: the same command on a
// copy, else the one of the same key (the F5 given on a list left is the document's own F5); none where `to`
// has no such command.
QString commandOn(ScreenController *from, ScreenController *to, const QString &id) {
    const CommandList theirs = to->commands();
    const auto has = [&](const auto &test) {
        for (const std::optional<Command> &command : theirs)
            if (command && test(*command))
                return command->id;
        return QString();
    };
    if (QString same = has([&](const Command &command) { return command.id == id; }); !same.isEmpty())
        return same;
    for (const std::optional<Command> &given : from->commands())
        if (given && given->id == id && !given->sequences().isEmpty())
            return has([&](const Command &command) {
                const QList<QKeySequence> keys = command.sequences();
                return std::any_of(keys.cbegin(), keys.cend(),
                                   [&](const QKeySequence &key) { return given->sequences().contains(key); });
            });
    return {};
}

// A key press that is the key of one of `to`'s commands: given there, it is a command the user gave (a
// Ctrl+N kept for the list its F5 opened, handed to the document its Return opened), which the toolbar and
// the menu offer meanwhile as they do for any command kept.
bool isCommandKeyOn(ScreenController *to, const gate::Kept &kept) {
    if (!kept.event || kept.event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(kept.event.get());
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const std::optional<Command> &command : to->commands())
        if (command && command->sequences().contains(pressed))
            return true;
    return false;
}

} // namespace

using gate::Gate;
using gate::isMouse;
using gate::Kept;
using gate::ScreenGate;

void InputGate::runCommandsWith(std::function<void(ScreenController *, const QString &)> run) {
    Gate::shared().runOn = std::move(run);
}

bool InputGate::handOver(ScreenController *from, ScreenController *to) {
    // The user goes on with what the screen showed: a command seen enabled there is one given to the copy.
    Gate &gate = Gate::shared();
    if (from && to && from->replacedBy == to) {
        showCommandsAsOn(*to, *from);
        gate.moveFollowing(from, to);
    }
    ScreenGate *state = from ? Gate::of(*from) : nullptr;
    if (!state || state->kept.empty() || !to)
        return false;
    std::deque<Kept> kept = std::exchange(state->kept, {});
    const QSet<int> keys = state->keptKeys;
    // A wait that failed while others stood refuses what was kept once they end: it goes with what it
    // refuses (a step refused while a switch waited for it), never dropped with the screen left.
    const std::optional<QString> refusal = std::exchange(state->refusal, std::nullopt);
    gate.dropInput(state);
    ScreenGate *copy = gate.make(to);
    if (refusal && (!copy->refusal || !refusal->isEmpty()))
        copy->refusal = refusal;
    bool dropped = false;
    for (Kept &each : kept) {
        if (each.ownTurn) {
            // It stays in its place among what was given: what came after it meets it first there too.
            copy->kept.push_back(std::move(each));
            continue;
        }
        if (each.command) {
            if (!gate.runOn || each.commandId.isEmpty()) {
                dropped = true;
                continue;
            }
            // Run in its turn on the screen that stands then. One `to` has not stays as it was given: what
            // was given before it may take `to` away again (an Escape kept leaves the list F5 opened for the
            // document the command was given), and the command goes on with the rest; else it meets `to`
            // with a beep.
            const QString id = commandOn(from, to, each.commandId);
            each.command = [run = gate.runOn, copied = QPointer<ScreenController>(to), id] {
                if (copied && !id.isEmpty())
                    run(copied, id);
                else if (copied)
                    QApplication::beep();
            };
            if (!id.isEmpty())
                each.commandId = id;
            copy->kept.push_back(std::move(each));
            continue;
        }
        each.commandKey = each.commandKey || isCommandKeyOn(to, each);
        // A click goes to the widget of `to` in the place of the one clicked (its cell, on a table), at the
        // same place on it, mirrored where `to` is laid out the other way; else to what stands there.
        QWidget *was = each.target;
        each.target = nullptr;
        each.madeAgainAt.reset(); // its place on the copy is found below
        if (was && each.event && isMouse(each.event->type()) && was->width() > 0 && was->height() > 0 &&
            (was == from || from->isAncestorOf(was))) {
            // Found now, or once the copy has made it (a card's pages are made as it first shows).
            each.place = placeOf(from, was);
            if (QWidget *now = widgetAt(to, *each.place); now && now->metaObject() == was->metaObject()) {
                each.target = now;
                each.place.reset();
            }
            double across = each.at.x() / was->width();
            if (to->layoutDirection() != each.direction)
                across = 1.0 - across;
            each.share = QPointF(across, each.at.y() / was->height());
            // Handed on again (a second switch), it is still the field the user clicked.
            if (const auto *field = qobject_cast<const QLineEdit *>(was); field && !each.text)
                each.text = gate::TextClicked{each.at,
                                              field->size(),
                                              field->font(),
                                              field->textMargins(),
                                              field->alignment(),
                                              field->layoutDirection(),
                                              field->hasFrame()};
        }
        copy->kept.push_back(std::move(each));
    }
    copy->keptKeys = keys;
    if (dropped)
        QApplication::beep();
    gate.changed(copy);
    if (copy->waits.isEmpty()) {
        if (const std::optional<QString> refused = std::exchange(copy->refusal, std::nullopt))
            gate.refuse(copy, *refused);
        gate.giveSoon(copy);
    }
    return dropped;
}

} // namespace ui
