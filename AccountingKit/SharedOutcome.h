// The outcome of one piece of work that several coroutines wait for: the one doing the work records its
// result or its error and wakes the others. Used on the main thread's event loop only.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <vector>

namespace kit {

template <class T> struct SharedOutcome {
    bool done = false;
    std::optional<T> result;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish() {
        done = true;
        std::vector<std::coroutine_handle<>> woken;
        woken.swap(waiters);
        for (const std::coroutine_handle<> handle : woken)
            handle.resume();
    }
};

} // namespace kit
