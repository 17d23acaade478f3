#include "AccountingUI/framework/keys/HeldInput.h"

#include "AccountingUI/framework/Screen.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <qcoro/qcorotimer.h>

#include <chrono>

// Qt's own way of offering a key to the shortcuts, as its test library gives keys (declared in QtTest's
// qtestkeyboard.h, exported by QtGui): the focused object may claim the key first (ShortcutOverride), else
// the shortcut map runs the one shortcut live for it. True when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace ui {

namespace {

QList<QPointer<QAction>> &atOnce() {
    static QList<QPointer<QAction>> actions;
    return actions;
}

} // namespace

void markActsAtOnce(QAction *action) {
    QList<QPointer<QAction>> &actions = atOnce();
    actions.removeAll(nullptr);
    if (action && !actions.contains(action))
        actions.append(action);
}

namespace {

QKeySequence pressedKeys(const QKeyEvent &key) {
    return QKeySequence(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
}

} // namespace

bool actsAtOnce(const QKeyEvent &key) {
    const QKeySequence pressed = pressedKeys(key);
    for (const QPointer<QAction> &action : std::as_const(atOnce()))
        if (action && action->shortcuts().contains(pressed))
            return true;
    return false;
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
        const QKeySequence pressed = pressedKeys(*key);
        for (const QPointer<QAction> &action : std::as_const(actions))
            if (action && action->isEnabled() && action->shortcuts().contains(pressed)) {
                if (!key->isAutoRepeat()) // a held chord asks once
                    action->trigger();
                return true;
            }
        return false;
    }
};

} // namespace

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

bool isCommandKey(const QKeyEvent &key) {
    const int code = key.key();
    return code == Qt::Key_Escape || (code >= Qt::Key_F1 && code <= Qt::Key_F35) ||
           (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool claimForHolding(QEvent *shortcutOverride) {
    auto *key = static_cast<QKeyEvent *>(shortcutOverride);
    if (actsAtOnce(*key))
        return false;
    key->accept();
    return true;
}

void giveKey(QWidget *to, const QKeyEvent &key) {
    if (!to)
        return;
    QPointer<QWidget> alive(to);
    if (key.type() == QEvent::KeyPress &&
        qt_sendShortcutOverrideEvent(to, key.timestamp(), key.key(), key.modifiers(), key.text(),
                                     key.isAutoRepeat(), ushort(key.count())))
        return;
    if (!alive)
        return;
    QKeyEvent again(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                    key.nativeModifiers(), key.text(), key.isAutoRepeat(), quint16(key.count()));
    QCoreApplication::sendEvent(alive, &again);
}

bool isCovered(const QWidget *window) {
    if (!window)
        return false;
    if (QApplication::activePopupWidget())
        return true;
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->window() != window->window();
}

namespace {

// The next turn the focus window changes, or `interval` later: a question or sheet going gives its window's
// focus back, a menu closes with no signal of the application's.
QCoro::Task<void> nextFocusChange(std::chrono::milliseconds interval) {
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(interval);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wake, [&wake] { wake.start(0); });
    co_await wake;
}

} // namespace

QCoro::Task<bool> untilGivable(QPointer<ScreenController> screen) {
    bool waited = false;
    while (screen) {
        if (screen->app && screen->app->holdsQuestions(screen)) {
            if (!co_await ScreenController::untilAskable(screen))
                co_return false;
            waited = true;
            continue;
        }
        if (!isCovered(screen->window()))
            break;
        waited = true;
        co_await nextFocusChange(std::chrono::milliseconds(50));
    }
    if (!screen)
        co_return false;
    // Once what stood over it has gone, the window takes the keys back before they go on, so that a command's
    // key finds the shortcuts of the window; a window manager gives them back on its own, a little later.
    QPointer<QWidget> window = screen->window();
    if (waited && !window->isActiveWindow()) {
        window->activateWindow();
        for (int tries = 0; window && !window->isActiveWindow() && tries < 10; ++tries)
            co_await nextFocusChange(std::chrono::milliseconds(50));
    }
    co_return bool(screen);
}

} // namespace ui
