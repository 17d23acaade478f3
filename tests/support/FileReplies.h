// Rendered-file replies: the case a body takes from the content type that arrives, whatever format the
// request asked for, for a table of file operations.
#pragma once

#include "core/Pipeline.h"
#include "support/ApiFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The kind a file reply takes for the content type it arrives with; absent: the call fails.
struct FileKindRow {
    std::optional<std::string> contentType;
    std::optional<api::FileBody::Kind> kind;
};

// One file operation, called for the body of its `ok` case.
struct FileOperation {
    const char *operationId;
    std::function<QCoro::Task<api::FileBody>(api::Client)> call;
};

// Calls one Client method and hands back the body of its `ok` case.
template <class Input, class Output>
QCoro::Task<api::FileBody> fileBodyOf(api::Client client,
                                      QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    co_return output.ok().body;
}

// The operation `operationId`: `method` called with `input`.
template <class Input, class Output>
FileOperation fileOperation(const char *operationId, QCoro::Task<Output> (api::Client::*method)(Input) const,
                            Input input) {
    return {operationId, [method, input](api::Client c) { return fileBodyOf(std::move(c), method, input); }};
}

// Answers each operation with `content` under each row's content type: the body takes the row's kind and
// passes the bytes on unread (collected under `limit`), or the call fails on the content type, naming its
// operation.
void expectFileKinds(LoopbackServer &server, const api::Client &client,
                     const std::vector<FileOperation> &operations, const std::vector<FileKindRow> &rows,
                     const std::string &content, std::optional<qint64> limit = std::nullopt);

} // namespace testing_support
