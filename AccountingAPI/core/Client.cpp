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
QCoro::Task<Reply> runChain(std::shared_ptr<const Client::Core> core, qsizetype index, HttpRequest request,
                            std::optional<ByteStream> body, QUrl baseUrl, QString operationId);

Next nextStep(const std::shared_ptr<const Client::Core> &core, qsizetype index, const QString &operationId) {
    // Not a coroutine: the captures are copied into runChain's frame before anything suspends.
    return [core, index, operationId](HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl) {
        return runChain(core, index, std::move(request), std::move(body), std::move(baseUrl), operationId);
    };
}

QCoro::Task<Reply> runChain(std::shared_ptr<const Client::Core> core, qsizetype index, HttpRequest request,
                            std::optional<ByteStream> body, QUrl baseUrl, QString operationId) {
    if (index >= core->middlewares.size()) {
        try {
            co_return co_await core->transport->send(std::move(request), std::move(body), std::move(baseUrl),
                                                     operationId);
        } catch (const ClientError &) {
            throw;
        } catch (...) {
            throw ClientError(ClientError::Stage::transport, QStringLiteral("transport failure"),
                              std::current_exception());
        }
    }
    const std::shared_ptr<Middleware> middleware = core->middlewares.at(index);
    Next next = nextStep(core, index + 1, operationId);
    try {
        co_return co_await middleware->intercept(std::move(request), std::move(body), std::move(baseUrl),
                                                 operationId, std::move(next));
    } catch (const ClientError &) {
        throw; // raised further in, passed on unchanged
    } catch (...) {
        throw ClientError(ClientError::Stage::middleware,
                          QStringLiteral("middleware %1 failed").arg(middleware->name()),
                          std::current_exception());
    }
}
} // namespace

Client::Client(QUrl serverUrl, Configuration configuration, std::shared_ptr<Transport> transport,
               QList<std::shared_ptr<Middleware>> middlewares) {
    auto c = std::make_shared<Core>();
    c->serverUrl = std::move(serverUrl);
    c->configuration = configuration;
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
    return runChain(core, 0, std::move(request), std::move(body), core->serverUrl, std::move(operationId));
}

ClientError::ClientError(Stage s, QString cause, std::exception_ptr u)
    : stage(s), causeDescription(std::move(cause)), underlying(std::move(u)) {}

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
