// Ends a started program once its first window has painted: writes one byte to standard output, which the
// benchmark that started it waits for, and leaves without tearing anything down.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::Paint && !painted) {
            const auto *widget = qobject_cast<QWidget *>(object);
            if (widget && widget->window()->isVisible()) {
                painted = true;
                // After this paint and the flush to the screen that ends it.
                QTimer::singleShot(0, [] {
                    const char done = '1';
                    _exit(::write(STDOUT_FILENO, &done, 1) == 1 ? 0 : 1);
                });
            }
        }
        return false;
    }

private:
    bool painted = false;
};
