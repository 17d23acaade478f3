// The generic serializer and deserializer of every operation, and the call that joins them to the chain.
// Included by the sources that define an area's Client methods (API_DEFINE_OPERATIONS).
#pragma once

#include "core/Client.h"
#include "core/Coding.h"
#include "core/Operation.h"

namespace api {

// Escapes a path parameter, query name or query value byte by byte: letters, digits and "-._~" stay,
// everything else becomes "%" and two upper-case hexadecimal digits.
QByteArray escape(QStringView text);

// A path parameter that is exactly "." or "..": Qt would resolve it as a dot segment of the URL and send
// the request to another resource (a party branch ".." deleting its account), so it is never sent.
class DotSegmentParameter : public std::exception {
public:
    DotSegmentParameter(QString operationId, QString parameter, QString value);
    const char *what() const noexcept override { return text.c_str(); }
    QString operationId;
    QString parameter;
    QString value;

private:
    std::string text;
};

// Throws DotSegmentParameter when `value` is a dot segment.
void checkPathParameter(const char *operationId, const char *parameter, const QString &value);

// Replaces each "{}" in turn with an escaped parameter; parameters without a "{}" left are ignored.
QByteArray renderPath(const char *pathTemplate, const QList<QString> &parameters);

// Adds one query item: "?" before the first, "&" before the others.
void appendQueryItem(QByteArray &path, QStringView name, QStringView value);

// Picks one of `options` for a reply's Content-Type (the first when absent, unreadable or a wildcard);
// throws UnacceptableContentType when none fits.
qsizetype chooseContentType(const std::optional<QByteArray> &contentType, const QList<QString> &options);

void setJsonBody(HttpRequest &request, std::optional<ByteStream> &body, const QJsonValue &json,
                 const Configuration &configuration);
void setBinaryBody(HttpRequest &request, std::optional<ByteStream> &body, const ByteStream &stream);

// Checks a JSON reply's Content-Type and collects its body, which the strict reader then decodes; past
// `maxBytes` it stops reading and throws ReplyTooLarge.
QCoro::Task<QByteArray> readJsonReply(const Reply &reply, qint64 maxBytes);
QCoro::Task<Components::Schemas::ApiError> readErrorReply(const Reply &reply, const CodingContext &coding,
                                                          qint64 maxBytes);
FileBody fileReply(const Reply &reply);
// A raw download; `attachment` also takes the content types of the attachment kinds.
ByteStream binaryReply(const Reply &reply, bool attachment = false);

// ---------------------------------------------------------------------------------------------------------
// Parameter values as text

template <class T> QString parameterText(const T &value, const CodingContext &coding) {
    if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_integral_v<T>)
        return QString::number(value);
    else if constexpr (std::is_same_v<T, QDateTime>)
        return coding.dates->encode(value);
    else if constexpr (WireEnum<T>)
        return wire(value);
    else
        static_assert(sizeof(T) == 0, "no text form for this parameter type");
}

template <class Path>
QList<QString> pathParameters(const char *operationId, const Path &path, const CodingContext &coding) {
    QList<QString> parameters;
    const auto add = [&](const char *key, QString text) {
        checkPathParameter(operationId, key, text);
        parameters.append(std::move(text));
    };
    Path::fields.apply(
        [&](auto... f) { (add(f.key, parameterText(path.*decltype(f)::member, coding)), ...); });
    return parameters;
}

template <class Query> void appendQuery(QByteArray &target, const Query &query, const CodingContext &coding);

// A record inside a query stands for its own items, in place: a file's query holds its report's query whole.
template <class T>
void appendQueryValue(QByteArray &target, const char *name, const T &value, const CodingContext &coding) {
    const QString key = QString::fromLatin1(name);
    if constexpr (IsOptional<T>::value) {
        if (value)
            appendQueryValue(target, name, *value, coding);
    } else if constexpr (Record<T>) {
        appendQuery(target, value, coding);
    } else if constexpr (requires {
                             value.constBegin();
                             typename T::value_type;
                         } &&
                         !std::is_same_v<T, QString>) {
        for (const auto &element : value)
            appendQueryItem(target, key, parameterText(element, coding));
    } else {
        appendQueryItem(target, key, parameterText(value, coding));
    }
}

template <class Query> void appendQuery(QByteArray &target, const Query &query, const CodingContext &coding) {
    Query::fields.apply(
        [&](auto... f) { (appendQueryValue(target, f.key, query.*decltype(f)::member, coding), ...); });
}

// ---------------------------------------------------------------------------------------------------------
// Serializer and deserializer

template <class Input>
void serialize(const Route &route, const Input &input, const Client &client, HttpRequest &request,
               std::optional<ByteStream> &body) {
    const CodingContext &coding = client.coding();
    request.method = methodText(route.method);
    request.path = renderPath(route.pathTemplate, pathParameters(route.id, input.path, coding));
    appendQuery(request.path, input.query, coding);
    request.headers.set("Accept", input.headers.acceptHeader());
    using Body = typename Input::Body;
    if constexpr (std::is_same_v<Body, BinaryBody>)
        setBinaryBody(request, body, input.body.binary);
    else if constexpr (!std::is_same_v<Body, NoBody>)
        setJsonBody(request, body, toJson(input.body.json, coding), client.configuration());
}

template <class T> struct JsonOkValue;
template <class T> struct JsonOkValue<JsonOk<T>> { using Type = T; };

// How an operation's success reply is read: what the part of a call that every operation shares needs
// to know of the operation.
struct ReplyShape {
    bool bodylessNotFound = false;
    bool noContent = false;
    ContentSet contents = ContentSet::json;
};

template <class Success> constexpr ReplyShape replyShape() {
    return {Success::bodylessNotFound, Success::noContent, Success::contents};
}

// A reply as far as it is read before the operation's own output is made: an error status's error body
// (unless a bodyless 404), a JSON success's bytes.
struct Exchanged {
    // Out of line, so that each unit does not compile them for itself.
    Exchanged();
    Exchanged(Exchanged &&) noexcept;
    Exchanged &operator=(Exchanged &&) noexcept;
    ~Exchanged();

    Reply reply;
    std::optional<Components::Schemas::ApiError> error;
    QByteArray json;
    HttpRequest request;
    std::optional<ByteStream> body;
};

// Sends the request through the chain and reads the reply as `shape` says; not a template, so that the
// coroutine is compiled once rather than once per operation. A failure is a ClientError completed with
// everything but the input (the caller adds it), or the chain's own error as it came.
QCoro::Task<Exchanged> exchange(Client client, QString operationId, HttpRequest request,
                                std::optional<ByteStream> body, ReplyShape shape);

bool isErrorStatus(int status);

// Attaches what the call knew when a stage failed.
void completeClientError(ClientError &error, const QString &operationId, std::any input,
                         const HttpRequest *request, const std::optional<ByteStream> *requestBody,
                         const QUrl &baseUrl, const Reply *reply);

// Throw the serializer's or the deserializer's ClientError for the exception being handled.
[[noreturn]] void failWriting(const QString &operationId, std::any input, const QUrl &baseUrl);
[[noreturn]] void failReading(const QString &operationId, std::any input, const Exchanged &exchanged,
                              const QUrl &baseUrl);

template <class Output>
typename Output::Value outputValue(Exchanged &exchanged, const CodingContext &coding) {
    using Success = typename Output::Success;
    using Base = api::Output<Success>;
    const Reply &reply = exchanged.reply;
    const int status = reply.head.status;
    if (isErrorStatus(status)) {
        if constexpr (Success::bodylessNotFound) {
            if (status == 404)
                return typename Base::NotFound{};
        }
        ErrorBody body{std::move(*exchanged.error)};
        switch (status) {
        case 400:
            return typename Base::BadRequest{std::move(body)};
        case 401:
            return typename Base::Unauthorized{std::move(body)};
        case 403:
            return typename Base::Forbidden{std::move(body)};
        case 404:
            if constexpr (!Success::bodylessNotFound)
                return typename Base::NotFound{std::move(body)};
            break;
        case 409:
            return typename Base::Conflict{std::move(body)};
        case 422:
            return typename Base::UnprocessableContent{std::move(body)};
        case 429:
            return typename Base::TooManyRequests{std::move(body)};
        default:
            return typename Base::InternalServerError{std::move(body)};
        }
    }
    if constexpr (Success::noContent) {
        if (status == 204)
            return NoContentCase{};
    } else {
        if (status == 200) {
            using Ok = typename Base::Ok;
            if constexpr (Success::contents == ContentSet::files) {
                return Ok{fileReply(reply)};
            } else if constexpr (Success::contents == ContentSet::binary) {
                return Ok{{binaryReply(reply, acceptsAttachmentTypes<Success>)}};
            } else {
                using T = typename JsonOkValue<Success>::Type;
                return Ok{{decodeJson<T>(exchanged.json, coding)}};
            }
        }
    }
    return UndocumentedCase{status, UndocumentedPayload{reply.head.headers, reply.body}};
}

// The operation's outcome from what the server sent, or the deserializer's error. Out of the coroutine, so
// that its frame holds no decoded records of its own.
template <class Input, class Output>
Output decodedOutput(Exchanged &exchanged, const Client &client, const QString &operationId, const Input &input) {
    try {
        return Output(outputValue<Output>(exchanged, client.coding()));
    } catch (...) {
        failReading(operationId, input, exchanged, client.serverUrl());
    }
}

template <class Input, class Output> QCoro::Task<Output> perform(Client client, Input input, Route route) {
    const QString operationId = QString::fromLatin1(route.id);
    HttpRequest request;
    std::optional<ByteStream> body;
    try {
        serialize(route, input, client, request, body);
    } catch (...) {
        failWriting(operationId, input, client.serverUrl());
    }

    Exchanged exchanged;
    try {
        exchanged = co_await exchange(client, operationId, std::move(request), std::move(body),
                                      replyShape<typename Output::Success>());
    } catch (ClientError &error) {
        error.input = input;
        throw;
    }

    co_return decodedOutput<Input, Output>(exchanged, client, operationId, input);
}

} // namespace api

// Defines the Client methods of one area from its operations.inc.
#define API_DEFINE_OPERATION(Op, name)                                                                       \
    QCoro::Task<Operations::Op::Output> api::Client::name(Operations::Op::Input input) const {               \
        return ::api::perform<Operations::Op::Input, Operations::Op::Output>(*this, std::move(input),        \
                                                                             Operations::Op::route);         \
    }
