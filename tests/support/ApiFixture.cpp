/*
 * Builds operation tables and plays them against the loopback server, one scripted reply per call.
 * A row starts from the common fields, may be wrapped to change its Accept value or to carry raw
 * bytes, and is then run by checkOperations, which compares the case name first and the recorded
 * request after it. The server is cleared before each call, so that requests and replies left by
 * an earlier call are not taken for those of the present one.
 */
#include "support/ApiFixture.h"
#include "support/OperationProbes.h"

#include <QJsonDocument>

namespace testing_support {

// The fields not passed here keep the defaults of OperationCase: a JSON Accept value and no raw
// body.
OperationCase operationRow(std::string name, OperationCall call, std::string method, std::string target,
                           std::optional<std::string> jsonBody, ScriptedReply reply, std::string expectedCase) {
    OperationCase c;
    c.name = std::move(name);
    c.call = std::move(call);
    c.method = std::move(method);
    c.target = std::move(target);
    c.jsonBody = std::move(jsonBody);
    c.reply = std::move(reply);
    c.expectedCase = std::move(expectedCase);
    return c;
}

OperationCase accepting(OperationCase row, std::string accept) {
    row.accept = std::move(accept);
    return row;
}

OperationCase uploading(OperationCase row, std::string bytes) {
    row.rawBody = std::move(bytes);
    return row;
}

bool sameJson(const std::string &actual, const std::string &expected) {
    // Text that does not parse equals nothing, not even the same text.
    try {
        return api::parseJson(QByteArray::fromStdString(actual)) ==
               api::parseJson(QByteArray::fromStdString(expected));
    } catch (...) {
        return false;
    }
}

std::optional<RecordedRequest> requestSentBy(LoopbackServer &server,
                                             const std::function<QCoro::Task<QString>()> &call) {
    server.clear();
    server.enqueue(ScriptedReply::json(200, "{}"));
    // The outcome is dropped: a call that cannot read an empty object as its reply still counts,
    // since only the request matters here.
    settle(call());
    if (server.requestCount() != 1)
        return std::nullopt;
    return server.lastRequest();
}

std::vector<OperationCase> attachmentRows(const RowsUnder &row, const std::string &document,
                                          const AttachmentCalls &calls, const std::string &attachQuery,
                                          const std::string &attachment) {
    const std::string list = document + "/attachments";
    // The id is at?1 in escaped form. Sent unescaped, its question mark would start the query and
    // cut the path short.
    const std::string one = list + "/at%3F1";
    return {
        row("attachments", calls.list, "GET", list, std::nullopt,
            ScriptedReply::json(200, "[" + attachment + "]"), "ok"),
        uploading(row("attach", calls.attach, "POST", list + "?" + attachQuery, std::nullopt,
                      ScriptedReply::json(200, attachment), "ok"),
                  "abc"),
        accepting(row("download", calls.download, "GET", one + "/file", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "abc"), "ok"),
                  binaryAccept),
        row("remove", calls.remove, "DELETE", one, std::nullopt, ScriptedReply::empty(204), "noContent"),
        row("remove answered 200", calls.remove, "DELETE", one, std::nullopt, ScriptedReply::json(200, "{}"),
            "undocumented"),
    };
}

void ApiFixture::checkOperations(const std::vector<OperationCase> &rows) {
    for (const OperationCase &row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        server.enqueue(row.reply);
        // A call that does not end within settle's 15 seconds throws Stuck, which leaves the whole
        // table and not just this row.
        std::shared_ptr<Outcome<QString>> outcome = settle(row.call(client()));
        if (outcome->error) {
            try {
                std::rethrow_exception(outcome->error);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "the call failed: " << e.what();
            }
            // After an error there is no value to read, so the row's other checks are skipped and
            // the next row runs.
            continue;
        }
        EXPECT_EQ(outcome->value->toStdString(), row.expectedCase);
        // A wrong count returns from the function, so later rows do not run; the EXPECT checks let
        // the row go on.
        ASSERT_EQ(server.requestCount(), 1u);
        const RecordedRequest request = server.lastRequest();
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.target, row.target);
        EXPECT_EQ(request.header("Accept"), row.accept);
        // A row with both bodies is checked as JSON only. One with neither must send an empty body
        // and no Content-Type.
        if (row.jsonBody) {
            EXPECT_TRUE(sameJson(request.body, *row.jsonBody))
                << request.body << "\n  expected: " << *row.jsonBody;
            EXPECT_EQ(request.header("Content-Type"), std::string("application/json; charset=utf-8"));
            EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        } else if (row.rawBody) {
            EXPECT_EQ(request.body, *row.rawBody);
            EXPECT_EQ(request.header("Content-Type"), row.contentType.value_or("application/octet-stream"));
            EXPECT_EQ(request.header("Content-Length"), std::to_string(row.rawBody->size()));
        } else {
            EXPECT_EQ(request.body, "");
            EXPECT_EQ(request.header("Content-Type"), std::nullopt);
        }
    }
}

} // namespace testing_support
