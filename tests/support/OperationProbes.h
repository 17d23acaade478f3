// Small helpers of the operation tables: the Accept lists of file and raw-download operations, an upload
// body, and a probe of the query one call sends.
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

// The raw query that one call of `method` sends; the reply it gets does not matter.
template <class Input, class Output>
std::string sentQuery(LoopbackServer &server, const api::Client &client,
                      QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    server.clear();
    server.enqueue(ScriptedReply::json(200, "{}"));
    settle(outputOf(client, method, std::move(input)));
    return server.requestCount() == 1 ? server.lastRequest().query : "(no request)";
}

} // namespace testing_support
