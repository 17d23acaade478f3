/*
 * A key press is replayed in a fixed order: claim, command, widget. giveKey first has claimsKey
 * send a trial event to the focused widget. If that is not accepted, commandForKey collects the
 * actions and shortcuts of the widget's window, keeps those whose keys match (sequencesOf,
 * answers) and whose context is live (liveOn, actionLive), and yields one only when it is the sole
 * match. Nothing is stored between calls, so each answer reflects the widgets as they are at that
 * moment.
 */
#include "AccountingUI/framework/KeyCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QWidget>

namespace ui {

namespace {

// Whether a shortcut of the context on `owner` is live with the focus on `focus`, as Qt decides it.
bool liveOn(Qt::ShortcutContext context, const QWidget *owner, const QWidget *focus) {
    if (!owner || !owner->isVisible() || !owner->isEnabled())
        return false;
    switch (context) {
    case Qt::WidgetShortcut:
        return owner == focus;
    case Qt::WidgetWithChildrenShortcut:
        for (const QWidget *at = focus; at; at = at->parentWidget()) {
            if (at == owner)
                return true;
            // The walk up the parents ends at a window, except that it passes through a popup, so
            // a focus inside a popup still counts as within the widget that is the popup's parent.
            if (at->isWindow() && at->windowType() != Qt::Popup)
                break;
        }
        return false;
    case Qt::ApplicationShortcut: {
        const QWidget *modal = QApplication::activeModalWidget();
        // An open modal window silences application shortcuts, except those whose owner is in that
        // window or below it.
        return !modal || modal == owner->window() || modal->isAncestorOf(owner);
    }
    case Qt::WindowShortcut:
        break;
    }
    return owner->window() == focus->window();
}

// An action is live through any widget it is on; an entry of a menu through the menu's own entry, up to
// the menu bar.
bool actionLive(Qt::ShortcutContext context, const QAction *action, const QWidget *focus, int depth = 0) {
    // Bounds the recursion, so menus that contain each other cannot loop for ever.
    if (depth > 16)
        return false;
    for (QObject *on : action->associatedObjects()) {
        // Tested before the QWidget branch because a QMenu is a widget too: a closed menu is not
        // visible, and liveOn would refuse its entries.
        if (auto *menu = qobject_cast<QMenu *>(on)) {
            if (actionLive(context, menu->menuAction(), focus, depth + 1))
                return true;
        } else if (auto *widget = qobject_cast<QWidget *>(on); widget && liveOn(context, widget, focus)) {
            return true;
        }
    }
    return false;
}

// The sequences a key press answers to: as pressed, without the keypad's mark, and Shift+Tab as a Tab.
QList<QKeySequence> sequencesOf(const QKeyEvent &key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // Ctrl with 5 on the keypad gives Ctrl+5 and then Ctrl+Num+5, so a binding written either way
    // matches. Shift+Tab arrives as Backtab with Shift, and gives Shift+Backtab and Shift+Tab.
    QList<QKeySequence> sequences{QKeySequence(QKeyCombination(modifiers, Qt::Key(key.key())))};
    if (key.modifiers() & Qt::KeypadModifier)
        sequences.append(QKeySequence(key.keyCombination()));
    if (key.key() == Qt::Key_Backtab)
        sequences.append(QKeySequence(QKeyCombination(modifiers, Qt::Key_Tab)));
    return sequences;
}

bool answers(const QList<QKeySequence> &bound, const QList<QKeySequence> &pressed) {
    // Whole sequences are compared, so a binding of several keys, such as Ctrl+K, Ctrl+S, is not
    // matched by its first key.
    for (const QKeySequence &each : pressed)
        if (bound.contains(each))
            return true;
    return false;
}

} // namespace

QObject *commandForKey(QWidget *focus, const QKeyEvent &key) {
    if (!focus)
        return nullptr;
    QWidget *window = focus->window();
    const QList<QKeySequence> pressed = sequencesOf(key);
    // Every action of the window's widgets and menus, and those other widgets of the window carry.
    QSet<QAction *> actions;
    for (QAction *action : window->findChildren<QAction *>())
        actions.insert(action);
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.append(window);
    for (const QWidget *widget : std::as_const(widgets))
        for (QAction *action : widget->actions())
            actions.insert(action);
    QObject *found = nullptr;
    int matches = 0;
    for (QAction *action : std::as_const(actions))
        if (action->isEnabled() && action->isVisible() && answers(action->shortcuts(), pressed) &&
            actionLive(action->shortcutContext(), action, focus)) {
            found = action;
            ++matches;
        }
    for (QShortcut *shortcut : window->findChildren<QShortcut *>())
        if (shortcut->isEnabled() && answers(shortcut->keys(), pressed) &&
            liveOn(shortcut->context(), qobject_cast<QWidget *>(shortcut->parent()), focus)) {
            found = shortcut;
            ++matches;
        }
    return matches == 1 ? found : nullptr;
}

bool claimsKey(QWidget *focus, const QKeyEvent &key) {
    if (!focus)
        return false;
    QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.nativeScanCode(),
                    key.nativeVirtualKey(), key.nativeModifiers(), key.text(), key.isAutoRepeat(),
                    quint16(key.count()));
    // Events start out accepted, so the mark is cleared first; otherwise a widget that leaves the
    // event alone could seem to claim the key.
    claim.ignore();
    QCoreApplication::sendEvent(focus, &claim);
    return claim.isAccepted();
}

void giveKey(QWidget *focus, const QKeyEvent &key) {
    // Handling the trial event may destroy the widget. The guarded pointer then turns null,
    // commandForKey finds nothing and the key is dropped.
    QPointer<QWidget> to(focus);
    // Only presses can run a command; a release goes straight to the widget, without the trial
    // event.
    if (key.type() == QEvent::KeyPress && !claimsKey(focus, key)) {
        if (QObject *command = commandForKey(to, key)) {
            if (auto *action = qobject_cast<QAction *>(command))
                action->trigger();
            else if (auto *shortcut = qobject_cast<QShortcut *>(command))
                Q_EMIT shortcut->activated();
            return;
        }
    }
    if (!to)
        return;
    QKeyEvent again(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), quint16(key.count()));
    QCoreApplication::sendEvent(to, &again);
}

} // namespace ui
