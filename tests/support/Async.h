// Drives a coroutine to its end on the event loop, for tests. The value or the exception comes back; a
// watchdog fails the test instead of hanging when the coroutine never finishes.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <coroutine>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

struct OutcomeBase {
    std::exception_ptr error;
    bool done = false;
    std::function<void()> onDone; // called once done holds
};
template <class T> struct Outcome : OutcomeBase { std::optional<T> value; };
template <> struct Outcome<void> : OutcomeBase {};

// A task of any value type behind one interface, so that the coroutines which await tasks (awaitAny and
// driveAny, compiled once) serve tasks of every type: what a type adds is these few plain functions.
class AnyTask {
public:
    virtual ~AnyTask() = default;
    virtual bool ready() const noexcept = 0;
    virtual void suspend(std::coroutine_handle<> waiting) noexcept = 0;
    // Once the task has ended: takes its value, or throws its exception. The text is what awaitAny gives.
    virtual QString finish() = 0;
};

template <class T> class TaskOf : public AnyTask {
public:
    TaskOf() = default;
    explicit TaskOf(QCoro::Task<T> task) : task(std::move(task)) {}
    bool ready() const noexcept override { return task.isReady(); }
    void suspend(std::coroutine_handle<> waiting) noexcept override {
        task.operator co_await().await_suspend(waiting);
    }
    QCoro::Task<T> task;

protected:
    decltype(auto) take() { return task.operator co_await().await_resume(); }
};

// Awaits the task and gives the text of its end.
QCoro::Task<QString> awaitAny(std::unique_ptr<AnyTask> task);
// Awaits the task and drops what it gave.
QCoro::Task<void> awaitDone(std::unique_ptr<AnyTask> task);
// Awaits the task and marks the outcome done, with the task's exception if it threw.
QCoro::Task<void> driveAny(std::unique_ptr<AnyTask> task, std::shared_ptr<OutcomeBase> outcome);

template <class T> class TaskInto final : public TaskOf<T> {
public:
    TaskInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
        : TaskOf<T>(std::move(task)), outcome(std::move(outcome)) {}
    QString finish() override {
        if constexpr (std::is_void_v<T>)
            this->take();
        else
            outcome->value.emplace(this->take());
        return {};
    }

private:
    std::shared_ptr<Outcome<T>> outcome;
};

template <class T> QCoro::Task<void> driveInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    return driveAny(std::make_unique<TaskInto<T>>(std::move(task), outcome), outcome);
}

class Stuck : public std::runtime_error {
public:
    Stuck() : std::runtime_error("the coroutine did not finish in time") {}
};

// Runs the event loop until `done` holds or the time is up, and returns as soon as it holds; the thread
// sleeps while no event comes.
void spinUntil(const std::function<bool()> &done, int timeoutMs);

// Runs the event loop until `quit` is called or the time is up: a wait that ends with the event that
// ends it.
void runLoop(const std::function<void(std::function<void()> quit)> &start, int timeoutMs);

// Runs the task to its end and returns its outcome without throwing.
template <class T> std::shared_ptr<Outcome<T>> settle(QCoro::Task<T> task, int timeoutMs = 15000) {
    auto outcome = std::make_shared<Outcome<T>>();
    QCoro::Task<void> driver;
    runLoop(
        [&](std::function<void()> quit) {
            outcome->onDone = std::move(quit);
            driver = driveInto(std::move(task), outcome);
        },
        timeoutMs);
    outcome->onDone = nullptr;
    if (!outcome->done)
        throw Stuck();
    return outcome;
}

// Runs the task to its end; returns its value or throws its exception.
template <class T> T run(QCoro::Task<T> task, int timeoutMs = 15000) {
    auto outcome = settle(std::move(task), timeoutMs);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

// The exception the task ends with (null when it succeeds).
template <class T> std::exception_ptr failure(QCoro::Task<T> task, int timeoutMs = 15000) {
    return settle(std::move(task), timeoutMs)->error;
}

} // namespace testing_support
