// Drives a coroutine to its end on the event loop, for tests. The value or the exception comes back; a
// watchdog fails the test instead of hanging when the coroutine never finishes.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace testing_support {

template <class T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    std::function<void()> onDone; // called once done holds
};
template <> struct Outcome<void> {
    std::exception_ptr error;
    bool done = false;
    std::function<void()> onDone;
};

template <class T> QCoro::Task<void> driveInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else {
            T value = co_await std::move(task);
            outcome->value.emplace(std::move(value));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    if (outcome->onDone)
        outcome->onDone();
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
