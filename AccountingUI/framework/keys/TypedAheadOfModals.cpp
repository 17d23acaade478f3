#include "AccountingUI/framework/keys/TypedAheadOfModals.h"

#include "AccountingUI/framework/keys/gate/GateState.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <vector>

namespace ui {

namespace {

// Whether the modal window takes the input of `window`, as Qt decides it: an application-modal window
// blocks every window but itself and those standing on it; a window-modal one, the windows it stands on.
bool isBlockedBy(const QWindow *window, const QWindow *modal) {
    for (const QWindow *on = window; on; on = on->parent(QWindow::IncludeTransients))
        if (on == modal)
            return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (const QWindow *under = modal->parent(QWindow::IncludeTransients); under;
         under = under->parent(QWindow::IncludeTransients))
        for (const QWindow *on = window; on; on = on->parent(QWindow::IncludeTransients))
            if (on == under)
                return true;
    return false;
}

QWindow *windowOf(xcb_window_t id) {
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == id)
            return window;
    return nullptr;
}

class TypedAhead final : public QObject, public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t kind = event->response_type & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // A key press and its release are the same shape.
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        QWindow *modal = QGuiApplication::modalWindow();
        if (!modal || !modal->isVisible() || !modal->handle() || QApplication::activePopupWidget())
            return false;
        QWindow *typedFor = windowOf(key->event);
        if (!typedFor || !isBlockedBy(typedFor, modal))
            return false;
        const QWidget *form = QWidget::find(modal->winId());
        if (gate::isAlwaysOpened(form)) {
            // What follows the command goes to the form it always opens: Qt goes on with the key, now the
            // form's.
            key->event = xcb_window_t(modal->winId());
            key->child = XCB_NONE;
            return false;
        }
        held.push_back(*key);
        if (heldBehind != modal) {
            if (heldBehind)
                QObject::disconnect(heldBehind, nullptr, this, nullptr);
            heldBehind = modal;
            QObject::connect(modal, &QWindow::visibleChanged, this, [this](bool shown) {
                if (!shown)
                    modalGone();
            });
            QObject::connect(modal, &QObject::destroyed, this, &TypedAhead::modalGone);
        }
        return true;
    }

private:
    // The window manager gives the window under the modal its keyboard back a moment after the modal has
    // gone, and only then do its shortcuts take keys: the keys held go to it once it has the keyboard (a
    // second at most).
    void modalGone() {
        if (heldBehind)
            QObject::disconnect(heldBehind, nullptr, this, nullptr);
        heldBehind = nullptr;
        if (held.empty())
            return;
        QWindow *typedFor = windowOf(held.front().event);
        if (!typedFor || QGuiApplication::focusWindow() == typedFor) {
            giveBack();
            return;
        }
        QObject::disconnect(focusBack);
        focusBack = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *now) {
            if (now && !held.empty() && now == windowOf(held.front().event))
                giveBack();
        });
        QTimer::singleShot(1000, this, [this] {
            if (!heldBehind)
                giveBack();
        });
    }

    // The keys held are sent again, in their order, to the windows they were typed for: they come after
    // what the window system already had on its way, as any key typed then. A modal standing over those
    // windows again holds them again.
    void giveBack() {
        QObject::disconnect(focusBack);
        std::vector<xcb_key_press_event_t> keys;
        keys.swap(held);
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || keys.empty())
            return;
        xcb_connection_t *connection = x11->connection();
        for (const xcb_key_press_event_t &key : keys)
            xcb_send_event(connection, false, key.event, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&key));
        xcb_flush(connection);
    }

    std::vector<xcb_key_press_event_t> held;
    QPointer<QWindow> heldBehind; // the modal the keys wait behind
    QMetaObject::Connection focusBack;
};

} // namespace

void keepKeysTypedAheadOfModals() {
    static QPointer<TypedAhead> filter;
    if (filter || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    filter = new TypedAhead;
    filter->setParent(qApp);
    qApp->installNativeEventFilter(filter);
}

} // namespace ui
