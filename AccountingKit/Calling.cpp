/*
 * Turns failed server calls into the errors that screens see: a write the server may have carried
 * out ends as "client.unanswered", and anything else is rethrown, unwrapped when asked.
 */
#include "AccountingKit/Calling.h"

#include "AccountingKit/ServerError.h"
#include "core/Operation.h"

namespace kit {

void throwWriteMayHaveBeenMade() {
    throw ServerError(QStringLiteral("client.unanswered"));
}

bool unreadSuccess(const std::exception_ptr &error) {
    const api::ClientError *client = api::errorAs<api::ClientError>(error);
    return client && client->stage == api::ClientError::Stage::deserializer && client->response &&
           client->response->status >= 200 && client->response->status < 300;
}

void failedCall(std::exception_ptr error, Taking taking) {
    // This check must come before unwrapping, because it reads the stage and status from the
    // client's wrapper.
    if (taking.write && unreadSuccess(error))
        throwWriteMayHaveBeenMade();
    if (taking.unwrap)
        api::rethrowUnwrapped(std::move(error));
    std::rethrow_exception(std::move(error));
}

QCoro::Task<void> noContentOf(QCoro::Task<api::Output<api::NoContentReply>> reply) {
    const api::Output<api::NoContentReply> output = co_await std::move(reply);
    output.noContent();
}

} // namespace kit
