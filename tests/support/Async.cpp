#include "support/Async.h"

namespace testing_support {

namespace {

// Another thread (the loopback server) may make a condition true without posting an event here: the
// thread wakes this often to look at it even when no event comes.
constexpr int lookEveryMs = 1;

// Lets what the wait left behind run before the caller goes on: events already queued (a connection the
// server closed) and what was deleted later.
void finishQueued() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void spinUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    if (done())
        return;
    // The thread sleeps in its event loop until an event comes or the next look is due; the condition is
    // looked at after each, so the wait ends as soon as it holds.
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.start(lookEveryMs);
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    look.stop();
    finishQueued();
}

void runLoop(const std::function<void(std::function<void()> quit)> &start, int timeoutMs) {
    QEventLoop loop;
    bool quitted = false;
    start([&loop, &quitted] {
        quitted = true;
        loop.quit();
    });
    if (!quitted) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
        watchdog.start(timeoutMs);
        loop.exec();
    }
    finishQueued();
}

} // namespace testing_support
