// How the business layer makes its server calls: the error convention and the expected success case.
#pragma once

#include "core/Client.h"

#include <qcoro/qcorotask.h>

#include <type_traits>
#include <utility>

namespace kit {

// Awaits one server call of the business layer; a client error is replaced by the error it carries (the
// ServerError, or the transport's own error), so that screens never see the client's wrapper.
template <class T> QCoro::Task<T> calling(QCoro::Task<T> body) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(body);
            co_return;
        } else {
            T value = co_await std::move(body);
            co_return value;
        }
    } catch (...) {
        api::rethrowUnwrapped(std::current_exception());
    }
}

// One call that must answer 200 with a JSON body: the body, or the unexpected-status error naming "ok".
// Build the input in a local first: a braced temporary in an awaited call's arguments breaks g++ 12.
template <class Input, class Output>
QCoro::Task<std::remove_cvref_t<decltype(std::declval<const Output &>().ok().body.json)>>
okBody(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    co_return output.ok().body.json;
}

// One call that must answer 204; any other case raises the unexpected-status error naming "noContent".
template <class Input, class Output>
QCoro::Task<void> noContent(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    output.noContent();
}

} // namespace kit
