// A list the open company reads once and holds: every caller gets the held answer, or waits for the read on
// its way, and only the first caller while none is held or on its way reads the server. A failed read holds
// nothing, so the next caller reads again; a change drops what is held, and a read started before the
// change answers its own callers but is not held.
//
// Used on the main thread's event loop only; the state is shared with the read in flight, which may
// outlive its owner.
#pragma once

#include "AccountingKit/SharedOutcome.h"

#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kit {

template <class T> class HeldRead {
public:
    HeldRead() : state(std::make_shared<State>()) {}

    // What is held, the answer of the read on its way, or the answer of a new read by `read`.
    QCoro::Task<T> get(std::function<QCoro::Task<T>()> read) const { return shared(state, std::move(read)); }
    // After a change: the next caller reads again.
    void drop() const {
        state->held.reset();
        state->reading.reset();
        ++state->generation;
    }
    // The change's own answer, once what is held has been dropped (whether it was made or refused: a refused
    // write may still have been made).
    template <class R> QCoro::Task<R> after(QCoro::Task<R> change) const {
        return dropping(state, std::move(change));
    }

private:
    using Reading = SharedOutcome<T>;
    struct Wait {
        std::shared_ptr<Reading> reading;
        bool await_ready() const noexcept { return reading->done; }
        void await_suspend(std::coroutine_handle<> handle) { reading->waiters.push_back(handle); }
        T await_resume() const {
            if (reading->error)
                std::rethrow_exception(reading->error);
            return *reading->result;
        }
    };
    struct State {
        std::optional<T> held;
        std::shared_ptr<Reading> reading;
        quint64 generation = 0;
    };

    static QCoro::Task<T> shared(std::shared_ptr<State> state, std::function<QCoro::Task<T>()> read) {
        if (state->held)
            co_return T(*state->held);
        // Made before they are awaited: g++ 12 double-frees when co_await and a capturing lambda (the read)
        // share one expression.
        if (const std::shared_ptr<Reading> onItsWay = state->reading) {
            Wait wait{onItsWay};
            T answer = co_await wait;
            co_return answer;
        }
        const std::shared_ptr<Reading> reading = std::make_shared<Reading>();
        state->reading = reading;
        const quint64 startedIn = state->generation;
        try {
            QCoro::Task<T> asked = read();
            T answer = co_await std::move(asked);
            reading->result = std::move(answer);
        } catch (...) {
            reading->error = std::current_exception();
        }
        if (state->reading == reading)
            state->reading.reset();
        if (reading->result && state->generation == startedIn)
            state->held = reading->result;
        reading->finish();
        if (reading->error)
            std::rethrow_exception(reading->error);
        co_return T(*reading->result);
    }

    template <class R> static QCoro::Task<R> dropping(std::shared_ptr<State> state, QCoro::Task<R> change) {
        const HeldRead held(state);
        try {
            if constexpr (std::is_void_v<R>) {
                co_await std::move(change);
                held.drop();
                co_return;
            } else {
                R answer = co_await std::move(change);
                held.drop();
                co_return answer;
            }
        } catch (...) {
            held.drop();
            throw;
        }
    }

    explicit HeldRead(std::shared_ptr<State> shared) : state(std::move(shared)) {}

    std::shared_ptr<State> state;
};

} // namespace kit
