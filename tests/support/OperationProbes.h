// Small helpers of the operation tables: the Accept lists of file and raw-download operations, an upload
// body, and probes of the request and the query one call sends.
#pragma once

#include "support/ApiFixture.h"

namespace testing_support {

// The Accept lists of the operations that answer with a rendered file, and with a raw download.
inline const std::string fileAccept =
    "application/json, application/pdf, application/vnd.openxmlformats-officedocument.spreadsheetml.sheet, "
    "text/csv";
inline const std::string binaryAccept = "application/json, application/octet-stream";

// An upload body holding `text`.
inline api::ByteStream bytes(const std::string &text) {
    return api::ByteStream::fromData(QByteArray::fromStdString(text));
}

// The request that one call of `method` sends, whatever its reply makes of it; absent when the server saw
// no request or more than one.
template <class Input, class Output>
std::optional<RecordedRequest> sentRequest(LoopbackServer &server, const api::Client &client,
                                           QCoro::Task<Output> (api::Client::*method)(Input) const,
                                           Input input) {
    server.clear();
    server.enqueue(ScriptedReply::json(200, "{}"));
    settle(outputOf(client, method, std::move(input)));
    if (server.requestCount() != 1)
        return std::nullopt;
    return server.lastRequest();
}

// The raw query that one call of `method` sends.
template <class Input, class Output>
std::string sentQuery(LoopbackServer &server, const api::Client &client,
                      QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const std::optional<RecordedRequest> request = sentRequest(server, client, method, std::move(input));
    return request ? request->query : "(no request)";
}

} // namespace testing_support
