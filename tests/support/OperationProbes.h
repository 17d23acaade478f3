// Small helpers of the operation tables: the Accept lists of file and raw-download operations, an upload
// body, probes of the request and the query one call sends, and the rows of a document's attachments.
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

// The request that `call` sends, whatever its reply makes of it; absent when the server saw no request or
// more than one.
std::optional<RecordedRequest> requestSentBy(LoopbackServer &server,
                                             const std::function<QCoro::Task<QString>()> &call);

// The request that one call of `method` sends.
template <class Input, class Output>
std::optional<RecordedRequest> sentRequest(LoopbackServer &server, const api::Client &client,
                                           QCoro::Task<Output> (api::Client::*method)(Input) const,
                                           Input input) {
    return requestSentBy(server, [&] { return caseOf(client, method, std::move(input)); });
}

// The raw query that one call of `method` sends.
template <class Input, class Output>
std::string sentQuery(LoopbackServer &server, const api::Client &client,
                      QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const std::optional<RecordedRequest> request = sentRequest(server, client, method, std::move(input));
    return request ? request->query : "(no request)";
}

// The calls of one document's attachments.
struct AttachmentCalls {
    OperationCall list, attach, download, remove;
};

// The rows every document's attachments share, below `document` (its path under the rows' prefix): the
// list, an upload of "abc" sent with `attachQuery`, the download of attachment "at?1" and its removal,
// which answered 200 is undocumented. `attachment` is the record the server answers with.
std::vector<OperationCase> attachmentRows(const RowsUnder &row, const std::string &document,
                                          const AttachmentCalls &calls, const std::string &attachQuery,
                                          const std::string &attachment);

} // namespace testing_support
