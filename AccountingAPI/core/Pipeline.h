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

template <class Output>
QCoro::Task<typename Output::Value> deserialize(Reply reply, CodingContext coding, qint64 maxJsonBytes) {
    using Success = typename Output::Success;
    using Base = api::Output<Success>;
    const int status = reply.head.status;

    // g++ 12 mishandles temporaries of a co_await inside a braced initialiser: await into locals first.
    const bool errorStatus = status == 400 || status == 401 || status == 403 || status == 404 ||
                             status == 409 || status == 422 || status == 429 || status == 500;
    if (errorStatus) {
        if constexpr (Success::bodylessNotFound) {
            if (status == 404)
                co_return typename Base::NotFound{};
        }
        Components::Schemas::ApiError error = co_await readErrorReply(reply, coding, maxJsonBytes);
        ErrorBody body{std::move(error)};
        switch (status) {
        case 400:
            co_return typename Base::BadRequest{std::move(body)};
        case 401:
            co_return typename Base::Unauthorized{std::move(body)};
        case 403:
            co_return typename Base::Forbidden{std::move(body)};
        case 404:
            if constexpr (!Success::bodylessNotFound)
                co_return typename Base::NotFound{std::move(body)};
            break;
        case 409:
            co_return typename Base::Conflict{std::move(body)};
        case 422:
            co_return typename Base::UnprocessableContent{std::move(body)};
        case 429:
            co_return typename Base::TooManyRequests{std::move(body)};
        default:
            co_return typename Base::InternalServerError{std::move(body)};
        }
    }
    if constexpr (Success::noContent) {
        if (status == 204)
            co_return NoContentCase{};
    } else {
        if (status == 200) {
            using Ok = typename Base::Ok;
            if constexpr (Success::contents == ContentSet::files) {
                co_return Ok{fileReply(reply)};
            } else if constexpr (Success::contents == ContentSet::binary) {
                co_return Ok{{binaryReply(reply, acceptsAttachmentTypes<Success>)}};
            } else {
                using T = typename JsonOkValue<Success>::Type;
                const QByteArray bytes = co_await readJsonReply(reply, maxJsonBytes);
                T value = decodeJson<T>(bytes, coding);
                co_return Ok{{std::move(value)}};
            }
        }
    }
    co_return UndocumentedCase{status, UndocumentedPayload{reply.head.headers, reply.body}};
}

// Attaches what the call knew when a stage failed.
void completeClientError(ClientError &error, const QString &operationId, std::any input,
                         const HttpRequest *request, const std::optional<ByteStream> *requestBody,
                         const QUrl &baseUrl, const Reply *reply);

template <class Input, class Output> QCoro::Task<Output> perform(Client client, Input input, Route route) {
    const QString operationId = QString::fromLatin1(route.id);
    HttpRequest request;
    std::optional<ByteStream> body;
    try {
        serialize(route, input, client, request, body);
    } catch (...) {
        ClientError error(ClientError::Stage::serializer, QStringLiteral("the request could not be written"),
                          std::current_exception());
        completeClientError(error, operationId, input, nullptr, nullptr, client.serverUrl(), nullptr);
        throw error;
    }

    Reply reply;
    try {
        reply = co_await client.send(request, body, operationId);
    } catch (ClientError &error) {
        completeClientError(error, operationId, input, &request, &body, client.serverUrl(), nullptr);
        throw;
    }

    try {
        typename Output::Value value =
            co_await deserialize<Output>(reply, client.coding(), client.configuration().jsonReplyMaxBytes);
        co_return Output(std::move(value));
    } catch (...) {
        ClientError error(ClientError::Stage::deserializer, QStringLiteral("the reply could not be read"),
                          std::current_exception());
        completeClientError(error, operationId, input, &request, &body, client.serverUrl(), &reply);
        throw error;
    }
}

} // namespace api

// Defines the Client methods of one area from its operations.inc.
#define API_DEFINE_OPERATION(Op, name)                                                                       \
    QCoro::Task<Operations::Op::Output> api::Client::name(Operations::Op::Input input) const {               \
        return ::api::perform<Operations::Op::Input, Operations::Op::Output>(*this, std::move(input),        \
                                                                             Operations::Op::route);         \
    }
