// One wait of a loop that checks its own condition (a job running, the program locked): it resumes on the
// turn after any of the source's signals, or after the source goes.
#pragma once

#include <QObject>
#include <QTimer>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace ui {

// The same, resumed too once `watched` goes (none: only the source).
template <class Source, class... Signal>
QCoro::Task<void> nextSignalOrGone(const QObject *watched, Source *source, Signal... signal) {
    // The long interval only keeps the timer running, which the awaiter needs (an idle timer resumes at
    // once); the signal starts it again at no interval.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(std::chrono::minutes(1));
    const auto start = [&wake] { wake.start(0); };
    (QObject::connect(source, signal, &wake, start), ...);
    QObject::connect(source, &QObject::destroyed, &wake, start);
    if (watched)
        QObject::connect(watched, &QObject::destroyed, &wake, start);
    co_await wake;
}

template <class Source, class... Signal> QCoro::Task<void> nextSignal(Source *source, Signal... signal) {
    return nextSignalOrGone(nullptr, source, signal...);
}

} // namespace ui
