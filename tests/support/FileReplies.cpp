/*
 * Plays every content type row against every file operation and checks either the kind and bytes
 * of the body or the error that the call ends with.
 */
#include "support/FileReplies.h"

namespace testing_support {

void expectFileKinds(LoopbackServer &server, const api::Client &client,
                     const std::vector<FileOperation> &operations, const std::vector<FileKindRow> &rows,
                     const std::string &content, std::optional<qint64> limit) {
    for (const FileOperation &operation : operations) {
        for (const FileKindRow &r : rows) {
            SCOPED_TRACE(std::string(operation.operationId) + " answered " +
                         r.contentType.value_or("(no type)"));
            ScriptedReply reply = ScriptedReply::file("", content);
            // ScriptedReply::file takes a plain string, so a type that may be absent is set
            // afterwards.
            reply.contentType = r.contentType;
            // The server is not cleared here: a reply still queued by the caller would be taken
            // before this one.
            server.enqueue(reply);
            const auto outcome = settle(operation.call(client));
            if (!r.kind) {
                const auto *error = api::errorAs<api::ClientError>(outcome->error);
                ASSERT_NE(error, nullptr);
                EXPECT_EQ(error->operationId, QString::fromLatin1(operation.operationId));
                // The ClientError names the operation, while the content type error is the one it
                // wraps.
                EXPECT_NE(api::errorAs<api::UnacceptableContentType>(error->underlying), nullptr);
                continue;
            }
            ASSERT_FALSE(outcome->error);
            EXPECT_EQ(outcome->value->kind(), *r.kind);
            EXPECT_EQ(run(outcome->value->stream().collect(limit)).toStdString(), content);
        }
    }
}

} // namespace testing_support
