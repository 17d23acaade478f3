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

// The awaitable of an AnyTask.
struct Awaiting {
    AnyTask &task;
    bool await_ready() const noexcept { return task.ready(); }
    void await_suspend(std::coroutine_handle<> waiting) noexcept { task.suspend(waiting); }
    QString await_resume() { return task.finish(); }
};

} // namespace

QCoro::Task<QString> awaitAny(std::unique_ptr<AnyTask> task) {
    co_return co_await Awaiting{*task};
}

QCoro::Task<void> awaitDone(std::unique_ptr<AnyTask> task) {
    co_await Awaiting{*task};
}

QCoro::Task<void> driveAny(std::unique_ptr<AnyTask> task, std::shared_ptr<OutcomeBase> outcome) {
    try {
        co_await Awaiting{*task};
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->onDone)
        outcome->onDone();
}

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
