#include "AccountingKit/Calling.h"

#include "AccountingKit/ServerError.h"

namespace kit {

void throwWriteMayHaveBeenMade() {
    throw ServerError(QStringLiteral("client.unanswered"));
}

bool unreadSuccess(const std::exception_ptr &error) {
    const api::ClientError *client = api::errorAs<api::ClientError>(error);
    return client && client->stage == api::ClientError::Stage::deserializer && client->response &&
           client->response->status >= 200 && client->response->status < 300;
}

} // namespace kit
