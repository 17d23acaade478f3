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
struct NoContentReply;
template <class SuccessKind> class Output;
} // namespace api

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

// The value of the call is not used.
template <class T> QCoro::Task<void> discarding(QCoro::Task<T> call) {
    co_await std::move(call);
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

// How the answer of a call is taken: as a write (see writes), and with the client's error replaced by the
// one it carries, as calling does.
struct Taking {
    bool write = false;
    bool unwrap = false;
};

template <class Input, class Output> constexpr Taking takingOf(bool unwrap) {
    return {writes<Input, Output>, unwrap};
}

// The error of a call, as `taking` reports it.
[[noreturn]] void failedCall(std::exception_ptr error, Taking taking);

// The output of a call as its kind of success has it, once the write check passed. This is all that each
// operation compiles for itself; the taking of the body below is compiled once per kind of success, and
// that of replies without a body once for the whole layer (Calling.cpp).
template <class Output> using OutputOf = api::Output<typename Output::Success>;

template <class Output> QCoro::Task<OutputOf<Output>> asKind(QCoro::Task<Output> call, Taking taking) {
    try {
        Output output = co_await std::move(call);
        if (taking.write && undocumentedSuccess(output))
            throwWriteMayHaveBeenMade();
        co_return OutputOf<Output>(std::move(output));
    } catch (...) {
        failedCall(std::current_exception(), taking);
    }
}

template <class Success>
using JsonOf = std::remove_cvref_t<decltype(std::declval<const api::Output<Success> &>().ok().body.json)>;

template <class Success> QCoro::Task<JsonOf<Success>> okOf(QCoro::Task<api::Output<Success>> reply) {
    const api::Output<Success> output = co_await std::move(reply);
    co_return output.ok().body.json;
}

QCoro::Task<void> noContentOf(QCoro::Task<api::Output<api::NoContentReply>> reply);

// One call that must answer 200 with a JSON body: the body, or the unexpected-status error naming "ok".
// Build the input in a local first: a braced temporary in an awaited call's arguments breaks g++ 12.
template <class Input, class Output>
QCoro::Task<JsonOf<typename Output::Success>>
okBody(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    return okOf(asKind((client.*method)(std::move(input)), takingOf<Input, Output>(false)));
}

// One call that must answer 204; any other case raises the unexpected-status error naming "noContent".
template <class Input, class Output>
QCoro::Task<void> noContent(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    return noContentOf(asKind((client.*method)(std::move(input)), takingOf<Input, Output>(false)));
}

} // namespace kit
