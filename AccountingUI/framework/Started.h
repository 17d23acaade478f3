// A read started now and awaited later. A screen's opening starts every read that waits for no other
// before it awaits the first, so that together they take about one round trip instead of one each; it
// then awaits them in the order it uses them. QCoro's tasks run as soon as they are made, so holding the
// task is holding the request on its way. A read never awaited (an earlier one failed, the screen went)
// runs on to its end and its answer is dropped.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace ui {

template <class T> class Started {
public:
    Started() = default; // no read: the opening did not need it
    Started(QCoro::Task<T> task) : running(std::move(task)) {}

    bool isStarted() const { return running.has_value(); }

    // The answer; the read's failure is thrown. Awaited once, and only when started.
    QCoro::Task<T> answer() {
        QCoro::Task<T> task = std::move(*running);
        running.reset();
        return task;
    }

    // The answer, or none when the read failed or was never started.
    QCoro::Task<std::optional<T>> answerOrNone() {
        if (!running)
            co_return std::nullopt;
        QCoro::Task<T> task = answer();
        try {
            T value = co_await std::move(task);
            co_return std::optional<T>(std::move(value));
        } catch (...) {
        }
        co_return std::nullopt;
    }

private:
    std::optional<QCoro::Task<T>> running;
};

} // namespace ui
