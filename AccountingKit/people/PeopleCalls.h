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

// One call that must answer 200 with a rendered file, collected under the rendered-file limit.
template <class Input, class Output>
QCoro::Task<TypedFile> typedFile(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                 Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    const api::FileBody &body = output.ok().body;
    TypedFile file{{}, body.contentType()};
    const api::ByteStream stream = body.stream();
    file.bytes = co_await collectDownload(stream, api::journals::renderedFileMaxBytes);
    co_return file;
}

// True for a 200 reply whose JSON does not fit the record: the change it answers has been made all the same.
bool unreadableRecord(const std::exception_ptr &error);

// A save that must answer 200: its record, or none when the reply's JSON does not fit the record. The server
// saved either way, and failing would make the user save, and so create, twice. A success that is no JSON at
// all (a proxy's page, no body) may come from something other than the server: the change may have been made.
template <class Input, class Output>
QCoro::Task<std::optional<std::remove_cvref_t<decltype(std::declval<const Output &>().ok().body.json)>>>
savedRecord(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    using Record = std::remove_cvref_t<decltype(std::declval<const Output &>().ok().body.json)>;
    std::optional<Output> output;
    std::exception_ptr error;
    try {
        output = co_await (client.*method)(std::move(input));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (unreadableRecord(error))
            co_return std::optional<Record>();
        if (unreadSuccess(error))
            throwWriteMayHaveBeenMade();
        std::rethrow_exception(error);
    }
    if (undocumentedSuccess(*output))
        throwWriteMayHaveBeenMade();
    co_return std::optional<Record>(output->ok().body.json);
}

template <class Input, class Output>
QCoro::Task<void> savedDropping(api::Client client, QCoro::Task<Output> (api::Client::*method)(Input) const,
                                Input input) {
    co_await savedRecord(std::move(client), method, std::move(input));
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
