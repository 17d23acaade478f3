// The REST client: a server address, the coding configuration, a transport and a chain of middlewares,
// with one method per server operation.
#pragma once

#include "core/Dates.h"
#include "core/Http.h"

#include <QUrl>

#include <any>
#include <functional>
#include <memory>

// Every operation's input and output, forward-declared so that this header stays light.
#define API_OP(Op, name)                                                                                     \
    namespace Operations::Op {                                                                               \
    struct Input;                                                                                            \
    struct Output;                                                                                           \
    }
#include "core/AllOperations.inc"
#undef API_OP

namespace api {

// The step after a middleware (the next one, or the transport), callable only while its intercept runs.
using Next = std::function<QCoro::Task<Reply>(HttpRequest, std::optional<ByteStream>, QUrl)>;

class Middleware {
public:
    virtual ~Middleware() = default;
    virtual QString name() const = 0;
    virtual QCoro::Task<Reply> intercept(HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl,
                                         QString operationId, Next next) = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual QCoro::Task<Reply> send(HttpRequest request, std::optional<ByteStream> body, QUrl baseUrl,
                                    QString operationId) = 0;
};

// The most bytes a JSON reply may hold. Far above any reply the server sends (a report of a million rows
// is well below it), yet it keeps a faulty or hostile server from exhausting memory.
inline constexpr qint64 jsonReplyMaxBytes = 256 * 1024 * 1024;

struct Configuration {
    const DateTranscoder *dates = &ServerDates::shared();
    qint64 jsonReplyMaxBytes = api::jsonReplyMaxBytes;
    // Request bodies are always written with sorted keys; these are the writer's other options.
    bool prettyPrinted = true;
    bool slashesUnescaped = false;
};

// The one error a Client method raises. `underlying` is the error of the stage that failed.
class ClientError : public std::exception {
public:
    enum class Stage { serializer, middleware, transport, deserializer };

    ClientError(Stage stage, QString causeDescription, std::exception_ptr underlying);
    const char *what() const noexcept override;

    Stage stage;
    QString operationId;
    std::any input;
    std::optional<HttpRequest> request;
    std::optional<ByteStream> requestBody;
    QUrl baseUrl;
    std::optional<HttpResponse> response;
    std::optional<ByteStream> responseBody;
    QString causeDescription;
    std::exception_ptr underlying;

private:
    mutable std::string text;
};

// The underlying error when `error` holds a ClientError, otherwise `error` itself.
std::exception_ptr unwrapClientError(std::exception_ptr error);

// Throws the underlying error of a ClientError, or the error as it is.
[[noreturn]] void rethrowUnwrapped(std::exception_ptr error);

// The error inside `error` when it is an E, or null. The pointer lives as long as `error` does, so a
// temporary is refused: keep the exception_ptr in a variable.
template <class E> const E *errorAs(const std::exception_ptr &error) {
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}
template <class E> const E *errorAs(std::exception_ptr &&error) = delete;

class MissingResponseBody : public std::exception {
public:
    const char *what() const noexcept override { return "the reply has no body"; }
};

// A JSON reply longer than the client reads; the read stopped as soon as the count passed `limit`.
class ReplyTooLarge : public std::exception {
public:
    explicit ReplyTooLarge(qint64 limit) : limit(limit) {}
    const char *what() const noexcept override { return "the reply is longer than the client reads"; }
    qint64 limit;
};

class UnacceptableContentType : public std::exception {
public:
    explicit UnacceptableContentType(QByteArray received);
    const char *what() const noexcept override { return text.c_str(); }
    QByteArray received;

private:
    std::string text;
};

class Client {
public:
    Client(QUrl serverUrl, Configuration configuration, std::shared_ptr<Transport> transport,
           QList<std::shared_ptr<Middleware>> middlewares);

    const QUrl &serverUrl() const;
    const CodingContext &coding() const;
    const Configuration &configuration() const;

    // Sends a built request through the middlewares and the transport. Failures come out as ClientError.
    QCoro::Task<Reply> send(HttpRequest request, std::optional<ByteStream> body, QString operationId) const;

#define API_OP(Op, name) QCoro::Task<Operations::Op::Output> name(Operations::Op::Input input) const;
#include "core/AllOperations.inc"
#undef API_OP

    struct Core; // the pipeline's state, shared by copies

private:
    std::shared_ptr<const Core> core;
};

} // namespace api
