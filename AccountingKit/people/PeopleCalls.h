// What the people books' files share beyond kit::calling, okBody and noContent: a rendered file with the
// type the server gave it, and the saves whose reply the caller can do without.
#pragma once

#include "AccountingKit/Calling.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/people/PeopleRecords.h"
#include "core/Coding.h"
#include "journals/Operations.h"

#include <optional>

namespace kit {

// A rendered file with the type the server gave it, collected under the rendered-file limit; compiled once
// for every such file (PeopleCalls.cpp).
QCoro::Task<TypedFile> typedFileOf(QCoro::Task<api::Output<api::FileOk>> reply);

// One call that must answer 200 with a rendered file.
template <class Input, class Output>
QCoro::Task<TypedFile> typedFile(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                 Input input) {
    return typedFileOf(asKind((client.*method)(std::move(input)), {}));
}

// True for a 200 reply whose JSON does not fit the record: the change it answers has been made all the same.
bool unreadableRecord(const std::exception_ptr &error);

// A save that must answer 200: its record, or none when the reply's JSON does not fit the record. The server
// saved either way, and failing would make the user save, and so create, twice. A success that is no JSON at
// all (a proxy's page, no body) may come from something other than the server: the change may have been made.
template <class Success>
QCoro::Task<std::optional<JsonOf<Success>>> savedOf(QCoro::Task<api::Output<Success>> reply) {
    std::optional<api::Output<Success>> output;
    std::exception_ptr error;
    try {
        api::Output<Success> answered = co_await std::move(reply);
        output.emplace(std::move(answered));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (unreadableRecord(error))
            co_return std::nullopt;
        if (unreadSuccess(error))
            throwWriteMayHaveBeenMade();
        std::rethrow_exception(error);
    }
    if (undocumentedSuccess(*output))
        throwWriteMayHaveBeenMade();
    co_return std::optional<JsonOf<Success>>(output->ok().body.json);
}

template <class Input, class Output>
QCoro::Task<std::optional<JsonOf<typename Output::Success>>>
savedRecord(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    return savedOf(asKind((client.*method)(std::move(input)), {}));
}

template <class Input, class Output>
QCoro::Task<void> savedDropping(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                Input input) {
    return discarding(savedRecord(std::move(client), method, std::move(input)));
}

// Builds the call inside the task, so that an argument the books refuse fails the task the caller awaits
// rather than the caller itself. `build` returns the task of the call.
template <class T, class Build> QCoro::Task<T> deferred(Build build) {
    QCoro::Task<T> call = build();
    if constexpr (std::is_void_v<T>) {
        co_await std::move(call);
    } else {
        T value = co_await std::move(call);
        co_return value;
    }
}

} // namespace kit
