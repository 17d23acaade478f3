// Ends a started program once the X server has its first window's first frame: after the first paint of a
// shown window and the flush that ends it, one round trip to the server (a request whose reply comes only
// after every request before it, the frame's included, was handled), then one byte to standard output,
// which the benchmark that started it waits for, and an exit without tearing anything down. Without an X
// connection (another platform plugin) it writes nothing and fails, so the benchmark reports the start as
// failed rather than timing something else.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted) {
            const auto *widget = qobject_cast<QWidget *>(object);
            if (widget && widget->window()->isVisible()) {
                painted = true;
                // After this paint and the flush to the display that ends it.
                QTimer::singleShot(0, [] { _exit(displayHasFrame() ? 0 : 3); });
            }
        }
        return false;
    }

private:
    static bool displayHasFrame() {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection()) {
            std::fputs("the first frame: no X connection (run under an X server, platform xcb)\n", stderr);
            return false;
        }
        xcb_connection_t *connection = x11->connection();
        xcb_get_input_focus_reply_t *reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        if (!reply)
            return false;
        std::free(reply);
        const char done = '1';
        return ::write(STDOUT_FILENO, &done, 1) == 1;
    }

    bool painted = false;
};
