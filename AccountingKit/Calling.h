// How the business layer makes its server calls: the error convention and the expected success case.
#pragma once

#include "core/Client.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace api {
struct NoBody;
}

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

// A write whose answer was a success the client could not take as the one the operation documents (another
// success status, a body that does not read) may have been carried out: it is reported as a write left
// unanswered, so that nobody tries it again blindly and makes it twice.
[[noreturn]] void throwWriteMayHaveBeenMade();
// True for the client's error of a success reply whose body could not be read.
bool unreadSuccess(const std::exception_ptr &error);

// True for a success status the operation does not document.
template <class Output> bool undocumentedSuccess(const Output &output) {
    const auto *other = std::get_if<typename Output::Undocumented>(&output.value);
    return other && other->statusCode >= 200 && other->statusCode < 300;
}

// The two writes that send no body and answer a record. Every other write sends a body or answers 204, and no
// read does either; the operations test checks this against every operation's method.
template <class Input> inline constexpr bool bodilessWriteWithRecord = false;
template <> inline constexpr bool bodilessWriteWithRecord<Operations::CreateBackup::Input> = true;
template <> inline constexpr bool bodilessWriteWithRecord<Operations::ExtendOffers::Input> = true;

// True for an operation that changes something on the server.
template <class Input, class Output>
inline constexpr bool writes = !std::is_same_v<typename Input::Body, api::NoBody> ||
                               Output::Success::noContent || bodilessWriteWithRecord<Input>;

// The output of one call; for a write, the warning above in place of an unread or undocumented success.
template <class Input, class Output>
QCoro::Task<Output> answer(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                           Input input) {
    if constexpr (!writes<Input, Output>) {
        Output output = co_await (client.*method)(std::move(input));
        co_return output;
    } else {
        std::optional<Output> output;
        try {
            Output answered = co_await (client.*method)(std::move(input));
            output.emplace(std::move(answered));
        } catch (...) {
            if (unreadSuccess(std::current_exception()))
                throwWriteMayHaveBeenMade();
            throw;
        }
        if (undocumentedSuccess(*output))
            throwWriteMayHaveBeenMade();
        co_return std::move(*output);
    }
}

// One call that must answer 200 with a JSON body: the body, or the unexpected-status error naming "ok".
// Build the input in a local first: a braced temporary in an awaited call's arguments breaks g++ 12.
template <class Input, class Output>
QCoro::Task<std::remove_cvref_t<decltype(std::declval<const Output &>().ok().body.json)>>
okBody(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const Output output = co_await answer(std::move(client), method, std::move(input));
    co_return output.ok().body.json;
}

// One call that must answer 204; any other case raises the unexpected-status error naming "noContent".
template <class Input, class Output>
QCoro::Task<void> noContent(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    const Output output = co_await answer(std::move(client), method, std::move(input));
    output.noContent();
}

} // namespace kit
