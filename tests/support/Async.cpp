#include "support/Async.h"

namespace testing_support {

void spinUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The thread sleeps in an event loop until something happens, a few milliseconds at a time. Between
    // two slices the condition is looked at (another thread, the loopback server, may make it true
    // without posting an event) and what the slice deleted later is deleted. A slice runs its whole time
    // even when the condition holds early: the network layer finishes its own work (a connection the
    // server closed) before the next request goes out.
    QEventLoop loop;
    QTimer slice;
    slice.setSingleShot(true);
    QObject::connect(&slice, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!done() && clock.elapsed() < timeoutMs) {
        slice.start(5);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace testing_support
