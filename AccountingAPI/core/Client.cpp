/*
 * Passes a built request through the middlewares in list order to the transport, and the reply
 * back the same way. Each step is a coroutine that hands the middleware a callable for the step
 * after it. An exception that is not yet a ClientError is wrapped where it surfaces, so the stage
 * names the innermost step that failed. The state is fixed at construction and shared between
 * copies of the client and requests in flight.
 */
#include "core/Client.h"

#include <typeinfo>

namespace api {

struct Client::Core {
    QUrl serverUrl;
    Configuration configuration;
    CodingContext coding;
    std::shared_ptr<Transport> transport;
    QList<std::shared_ptr<Middleware>> middlewares;
};

namespace {
// What every step of one request's pass through the chain shares. It lives in the frame of the pass's
// first step, which outlasts every later one; each step's Next refers to it instead of holding copies.
struct Pass {
    std::shared_ptr<const Client::Core> core;
    QString operationId;
};

QCoro::Task<Reply> runChain(const Pass *pass, qsizetype index, HttpRequest request,
                            std::optional<ByteStream> body, QUrl baseUrl);

// With two middlewares, indexes 0 and 1 intercept and index 2 sends; with none, index 0 sends at
// once.
QCoro::Task<Reply> runChain(const Pass *pass, qsizetype index, HttpRequest request,
                            std::optional<ByteStream> body, QUrl baseUrl) {
    const Client::Core &core = *pass->core;
    if (index >= core.middlewares.size()) {
        try {
            // Awaited here, not handed back as a task, so that a failure during the send still
            // lands in the catch blocks below.
            co_return co_await core.transport->send(std::move(request), std::move(body), std::move(baseUrl),
                                                    pass->operationId);
        } catch (const ClientError &) {
            throw;
        } catch (...) {
            throw ClientError(ClientError::Stage::transport, QStringLiteral("transport failure"),
                              std::current_exception());
        }
    }
    Middleware &middleware = *core.middlewares.at(index);
    // Small enough for std::function to hold in place: no allocation per step.
    Next next = [pass, index](HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl) {
        // Everything but the pass goes by value into the new step's frame, so the returned task
        // does not depend on this callable staying alive.
        return runChain(pass, index + 1, std::move(request), std::move(body), std::move(baseUrl));
    };
    try {
        co_return co_await middleware.intercept(std::move(request), std::move(body), std::move(baseUrl),
                                                pass->operationId, std::move(next));
    } catch (const ClientError &) {
        throw; // raised further in, passed on unchanged
    } catch (...) {
        throw ClientError(ClientError::Stage::middleware,
                          QStringLiteral("middleware %1 failed").arg(middleware.name()),
                          std::current_exception());
    }
}

// Takes the pass by value and awaits the chain: returning the inner task instead would destroy the
// pass while the steps still point to it.
QCoro::Task<Reply> sendThrough(Pass pass, HttpRequest request, std::optional<ByteStream> body) {
    QUrl baseUrl = pass.core->serverUrl;
    co_return co_await runChain(&pass, 0, std::move(request), std::move(body), std::move(baseUrl));
}
} // namespace

Client::Client(QUrl serverUrl, Configuration configuration, std::shared_ptr<Transport> transport,
               QList<std::shared_ptr<Middleware>> middlewares) {
    auto c = std::make_shared<Core>();
    c->serverUrl = std::move(serverUrl);
    c->configuration = configuration;
    // Only the pointer is kept, so the transcoder must outlive the client and its copies.
    c->coding.dates = configuration.dates;
    c->transport = std::move(transport);
    c->middlewares = std::move(middlewares);
    core = std::move(c);
}

const QUrl &Client::serverUrl() const {
    return core->serverUrl;
}
const CodingContext &Client::coding() const {
    return core->coding;
}
const Configuration &Client::configuration() const {
    return core->configuration;
}

QCoro::Task<Reply> Client::send(HttpRequest request, std::optional<ByteStream> body,
                                QString operationId) const {
    // The pass holds its own reference to the core, so a request under way survives the client it
    // came from.
    return sendThrough(Pass{core, std::move(operationId)}, std::move(request), std::move(body));
}

ClientError::ClientError(Stage s, QString cause, std::exception_ptr u)
    : stage(s), causeDescription(std::move(cause)), underlying(std::move(u)) {}

// Needs a non-null `underlying`. The text is rebuilt on each call, because `operationId` is not
// set by the constructor; the returned pointer lasts until the next call. A non-standard exception
// under "listMembers" gives "listMembers: transport failure (unknown error)".
const char *ClientError::what() const noexcept {
    QString inner;
    try {
        std::rethrow_exception(underlying);
    } catch (const std::exception &e) {
        inner = QString::fromUtf8(e.what());
    } catch (...) {
        inner = QStringLiteral("unknown error");
    }
    text = QStringLiteral("%1: %2 (%3)").arg(operationId, causeDescription, inner).toStdString();
    return text.c_str();
}

// Removes one layer only, and `error` must not be null.
std::exception_ptr unwrapClientError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ClientError &e) {
        return e.underlying;
    } catch (...) {
        return error;
    }
}

void rethrowUnwrapped(std::exception_ptr error) {
    std::rethrow_exception(unwrapClientError(std::move(error)));
}

} // namespace api
