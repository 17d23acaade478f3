#include "AccountingUI/framework/keys/gate/GateState.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace ui {

namespace {

// The commands of the window with the key `key` pressed, enabled or not.
QList<QAction *> commandsOfKey(QWidget *window, const QKeyEvent &key) {
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    QList<QAction *> actions = window->actions();
    for (QMenu *menu : window->findChildren<QMenu *>())
        actions += menu->actions();
    QList<QAction *> found;
    for (QAction *action : std::as_const(actions))
        if (!action->menu() && action->shortcuts().contains(pressed))
            found.append(action);
    return found;
}

// An enabled command of the window whose key this is, as the shortcuts would run it.
QAction *commandOfKey(QWidget *window, const QKeyEvent &key) {
    for (QAction *action : commandsOfKey(window, key))
        if (action->isEnabled())
            return action;
    return nullptr;
}

} // namespace

namespace gate {

// A kept key press that is the key of one of the window's commands (New's Ctrl+N), whether or not the
// command may run yet: a command the user gave, not typing.
bool isCommandKey(QWidget *window, const Kept &kept) {
    if (!window || !kept.event || kept.event->type() != QEvent::KeyPress)
        return false;
    return !commandsOfKey(window, *static_cast<const QKeyEvent *>(kept.event.get())).isEmpty();
}

bool isRefusedCommandKey(QWidget *window, const QKeyEvent &key) {
    return window && !commandsOfKey(window, key).isEmpty() && !commandOfKey(window, key);
}

} // namespace gate

void giveKey(QWidget *to, const QKeyEvent &key) {
    if (!to)
        return;
    QPointer<QWidget> alive(to);
    if (key.type() == QEvent::KeyPress) {
        // The widget claims its own keys first, as it does from the keyboard.
        QKeyEvent offer(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                        quint16(key.count()));
        offer.ignore();
        QCoreApplication::sendEvent(to, &offer);
        if (!alive)
            return;
        if (!offer.isAccepted()) {
            if (QAction *command = commandOfKey(to->window(), key)) {
                command->trigger();
                return;
            }
        }
    }
    QKeyEvent again(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), quint16(key.count()));
    QCoreApplication::sendEvent(alive, &again);
}

namespace {

// A key pressed in a modal window that one of the marked commands answers runs it; what the window does
// with other keys is its own.
class UnderModals : public QObject {
public:
    QList<QPointer<QAction>> actions;

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const QWidget *modal = QApplication::activeModalWidget();
        if (!modal || static_cast<QWidget *>(watched)->window() != modal)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const QPointer<QAction> &action : std::as_const(actions))
            if (action && action->isEnabled() && action->shortcuts().contains(pressed)) {
                if (!key->isAutoRepeat()) // a held chord asks once
                    action->trigger();
                return true;
            }
        return false;
    }
};

// On X11 a text field claims Ctrl+E (the line's end), Ctrl+K (delete to the line's end), Ctrl+U (delete the
// line) and Ctrl+Shift+A (deselect) for itself, keys no other platform gives it. Where one of the window's
// enabled commands has that key (Edit's Ctrl+E, the search's Ctrl+K), the command has it, as everywhere else:
// the field is not offered the key.
class CommandKeysFirst : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool fieldsOwn =
            (modifiers == Qt::ControlModifier &&
             (key->key() == Qt::Key_E || key->key() == Qt::Key_K || key->key() == Qt::Key_U)) ||
            (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && key->key() == Qt::Key_A);
        auto *widget = static_cast<QWidget *>(watched);
        if (!fieldsOwn || !widget->window() || !commandOfKey(widget->window(), *key))
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

void keepCommandKeysFromFields() {
    static QPointer<CommandKeysFirst> filter;
    if (filter)
        return;
    filter = new CommandKeysFirst;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void markReachesUnderModals(QAction *action) {
    static QPointer<UnderModals> filter;
    if (!filter) {
        filter = new UnderModals;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    filter->actions.removeAll(nullptr);
    if (action && !filter->actions.contains(action))
        filter->actions.append(action);
}

} // namespace ui
