/*
 * Turns an operation's parameters and body into an HTTP request, and a reply into JSON bytes, a
 * stream or an error. Control comes from the templates in Pipeline.h: serialize uses the path,
 * query and body helpers, exchange sends the result and reads error bodies and JSON, and
 * decodedOutput decodes afterwards, reaching fileReply or binaryReply for streams. The reply
 * readers match the Content-Type before they touch the body. Failures while writing or reading are
 * wrapped in a ClientError that carries whatever of the call was known by then.
 */
#include "core/Pipeline.h"

#include <QVarLengthArray>

#include <algorithm>

namespace api {

namespace {
bool unreserved(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Anything outside the unreserved set goes through UTF-8 first, so one character can become
// several escapes: "a b" gives "a%20b", and "é", the bytes C3 A9, gives "%C3%A9". Empty text
// appends nothing.
void appendEscaped(QByteArray &out, QStringView text) {
    // Ids and plain words, most parameters, go in as they are.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return unreserved(c.unicode()); })) {
        for (const QChar c : text)
            out.append(char(c.unicode()));
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    // Three output bytes for one input byte is the worst case, so the loop does not reallocate.
    out.reserve(out.size() + utf8.size() * 3);
    for (const char c : utf8) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and
        // index before the start of hex.
        const auto b = static_cast<unsigned char>(c);
        if (unreserved(b)) {
            out.append(c);
        } else {
            out.append('%');
            out.append(hex[b >> 4]);
            out.append(hex[b & 0xF]);
        }
    }
}
} // namespace

QByteArray escape(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

// The message is built from the members, since the arguments have been moved from by then. Members
// are initialized in declaration order, so text has to stay declared after the other three.
DotSegmentParameter::DotSegmentParameter(QString op, QString name, QString v)
    : operationId(std::move(op)), parameter(std::move(name)), value(std::move(v)),
      text(QStringLiteral("%1: the path parameter %2 cannot be \"%3\"")
               .arg(operationId, parameter, value)
               .toStdString()) {}

// Tests the unescaped value, because escaping leaves dots as they are and would let ".." through
// unchanged. Only the whole value counts: "a..b" passes.
void checkPathParameter(const char *operationId, const char *parameter, const QString &value) {
    if (value == QLatin1StringView(".") || value == QLatin1StringView(".."))
        throw DotSegmentParameter(QString::fromLatin1(operationId), QString::fromLatin1(parameter), value);
}

QByteArray renderPath(const char *pathTemplate, const QList<QString> &parameters) {
    const QByteArrayView pattern(pathTemplate);
    QByteArray path;
    path.reserve(pattern.size() + 24 * parameters.size());
    qsizetype from = 0;
    for (const QString &parameter : parameters) {
        // The search runs over the template, not the path being built, so inserted text is never
        // taken for a placeholder. "/a/{}/b/{}" with "x" and "y z" gives "/a/x/b/y%20z".
        const qsizetype at = pattern.indexOf("{}", from);
        if (at < 0)
            break;
        path.append(pattern.sliced(from, at - from));
        appendEscaped(path, parameter);
        from = at + 2;
    }
    path.append(pattern.sliced(from));
    return path;
}

void appendQueryItem(QByteArray &path, QStringView name, QStringView value) {
    // A "?" inside a parameter has already become "%3F", so one found here starts the query. Items
    // "a"="1" and "a"="2 3" added to "/x" give "/x?a=1&a=2%203"; a repeated name stays repeated.
    path.append(path.contains('?') ? '&' : '?');
    appendEscaped(path, name);
    path.append('=');
    appendEscaped(path, value);
}

namespace {
// A media type as views into its text: every reply is matched against its operation's options, so the
// texts are taken apart in place rather than copied.
struct MediaType {
    // These views own nothing: the text given to parseMediaType must outlive them and stay
    // unchanged.
    QByteArrayView type;
    QByteArrayView subtype;
    QVarLengthArray<std::pair<QByteArrayView, QByteArrayView>, 4> parameters;
};

bool sameLetters(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits "application/json; charset=utf-8" into "application", "json" and the pair charset, utf-8.
// There must be exactly one slash with text on both sides and no inner space. One parameter
// without a name and "=" makes the whole text unreadable, and so does a trailing semicolon.
std::optional<MediaType> parseMediaType(QByteArrayView text) {
    qsizetype semicolon = text.indexOf(';');
    const QByteArrayView essence = (semicolon < 0 ? text : text.first(semicolon)).trimmed();
    const qsizetype slash = essence.indexOf('/');
    if (slash <= 0 || slash == essence.size() - 1 || essence.indexOf('/', slash + 1) >= 0 ||
        essence.contains(' '))
        return std::nullopt;
    MediaType media{essence.first(slash), essence.sliced(slash + 1), {}};
    while (semicolon >= 0) {
        const qsizetype from = semicolon + 1;
        semicolon = text.indexOf(';', from);
        const QByteArrayView parameter =
            (semicolon < 0 ? text.sliced(from) : text.sliced(from, semicolon - from)).trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq <= 0)
            return std::nullopt;
        QByteArrayView value = parameter.sliced(eq + 1).trimmed();
        // Without its quotes, charset="utf-8" compares equal to charset=utf-8.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        media.parameters.append({parameter.first(eq).trimmed(), value});
    }
    return media;
}

// Names compare without regard to letter case, parameter values as they are.
int score(const MediaType &option, const MediaType &received) {
    // Each parameter the option names must be in the reply's type; extra ones in the reply do not
    // matter.
    for (const auto &[name, value] : option.parameters) {
        bool found = false;
        for (const auto &[receivedName, receivedValue] : received.parameters)
            if (sameLetters(receivedName, name) && receivedValue == value)
                found = true;
        if (!found)
            return 0;
    }
    if (option.type == "*" && option.subtype == "*")
        return 1;
    if (!sameLetters(option.type, received.type))
        return 0;
    if (option.subtype == "*")
        return 2;
    if (!sameLetters(option.subtype, received.subtype))
        return 0;
    return 3 + int(option.parameters.size());
}
} // namespace

qsizetype chooseContentType(const std::optional<QByteArray> &contentType, const QList<QString> &options) {
    if (!contentType)
        return 0;
    const std::optional<MediaType> received = parseMediaType(*contentType);
    if (!received || received->type == "*" || received->subtype == "*")
        return 0;
    qsizetype best = -1;
    int bestScore = 0;
    QVarLengthArray<char, 64> latin1;
    for (qsizetype i = 0; i < options.size(); ++i) {
        // option holds views into this buffer, so it is refilled only at the start of the next
        // round, when the previous option is gone.
        latin1.clear();
        for (const QChar c : options.at(i))
            latin1.append(c.unicode() < 256 ? char(c.unicode()) : '?');
        const std::optional<MediaType> option = parseMediaType(QByteArrayView(latin1.data(), latin1.size()));
        const int s = option ? score(*option, *received) : 0;
        // Starting from 0 with a strict comparison rules out options that do not fit, and on a tie
        // keeps the earlier one.
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    if (best < 0)
        throw UnacceptableContentType(*contentType);
    return best;
}

void setJsonBody(HttpRequest &request, std::optional<ByteStream> &body, const QJsonValue &json,
                 const Configuration &configuration) {
    QByteArray bytes = writeJsonBody(json, configuration.prettyPrinted, !configuration.slashesUnescaped);
    request.headers.set("Content-Type", "application/json; charset=utf-8");
    // The size has to be read before the bytes are moved into the stream.
    request.headers.set("Content-Length", QByteArray::number(bytes.size()));
    body = ByteStream::fromData(std::move(bytes));
}

void setBinaryBody(HttpRequest &request, std::optional<ByteStream> &body, const ByteStream &stream) {
    request.headers.set("Content-Type", "application/octet-stream");
    // A stream that cannot tell its length is sent without this header being set here.
    if (const auto length = stream.length())
        request.headers.set("Content-Length", QByteArray::number(*length));
    body = stream;
}

namespace {
const QList<QString> &jsonOptions() {
    static const QList<QString> options{QString::fromLatin1(jsonType)};
    return options;
}
} // namespace

QCoro::Task<QByteArray> readJsonReply(const Reply &reply, qint64 maxBytes) {
    chooseContentType(reply.head.headers.value("Content-Type"), jsonOptions());
    if (!reply.body)
        throw MissingResponseBody();
    // Copied into the coroutine's frame before it can suspend; reply is only a reference, and
    // nothing reads it after the wait.
    const ByteStream body = *reply.body;
    QByteArray bytes;
    try {
        bytes = co_await body.collect(maxBytes);
    } catch (const TooManyBytes &) {
        throw ReplyTooLarge(maxBytes);
    }
    // No JSON document is empty: a reply that declares no bytes has no body to read.
    if (bytes.isEmpty())
        throw MissingResponseBody();
    co_return bytes;
}

QCoro::Task<Components::Schemas::ApiError> readErrorReply(const Reply &reply, const CodingContext &coding,
                                                          qint64 maxBytes) {
    // Decoding happens after the wait, so the context is copied first rather than reached through
    // the caller's reference.
    const CodingContext context = coding;
    const QByteArray bytes = co_await readJsonReply(reply, maxBytes);
    co_return decodeJson<Components::Schemas::ApiError>(bytes, context);
}

// The index of the matching option becomes the FileBody::Kind, so the list must keep the order of
// those enumerators. A reply without a Content-Type takes index 0, the pdf entry. The stream is
// handed on unread.
FileBody fileReply(const Reply &reply) {
    static const QList<QString> options{QString::fromLatin1(pdfType), QString::fromLatin1(xlsxType),
                                        QString::fromLatin1(csvType)};
    const qsizetype chosen = chooseContentType(reply.head.headers.value("Content-Type"), options);
    if (!reply.body)
        throw MissingResponseBody();
    return FileBody(static_cast<FileBody::Kind>(chosen), *reply.body);
}

ByteStream binaryReply(const Reply &reply, bool attachment) {
    static const QList<QString> options{QString::fromLatin1(binaryType)};
    // One per attachment kind (pdf, png, jpeg, heic, tiff); HEIC pictures also come as image/heif.
    static const QList<QString> attachmentOptions{
        QString::fromLatin1(binaryType), QString::fromLatin1(pdfType), QStringLiteral("image/png"),
        QStringLiteral("image/jpeg"),    QStringLiteral("image/heic"), QStringLiteral("image/heif"),
        QStringLiteral("image/tiff")};
    // Called for its check alone: it throws when no option fits, and the index is not needed.
    chooseContentType(reply.head.headers.value("Content-Type"), attachment ? attachmentOptions : options);
    if (!reply.body)
        throw MissingResponseBody();
    return *reply.body;
}

// The statuses whose reply is read as an ApiError. Keep this in step with the switch in
// outputValue: a status added only here would fall into its default and be reported as
// InternalServerError. Others, such as 503, end as UndocumentedCase.
bool isErrorStatus(int status) {
    return status == 400 || status == 401 || status == 403 || status == 404 || status == 409 ||
           status == 422 || status == 429 || status == 500;
}

Exchanged::Exchanged() = default;
Exchanged::Exchanged(Exchanged &&) noexcept = default;
Exchanged &Exchanged::operator=(Exchanged &&) noexcept = default;
Exchanged::~Exchanged() = default;

// Outside the coroutines, so that their frames hold no error of their own.
void failWriting(const QString &operationId, std::any input, const QUrl &baseUrl) {
    // current_exception is null outside a catch block, so this must be called from within one.
    ClientError error(ClientError::Stage::serializer, QStringLiteral("the request could not be written"),
                      std::current_exception());
    // Serializing stopped partway, so no request, body or reply is attached.
    completeClientError(error, operationId, std::move(input), nullptr, nullptr, baseUrl, nullptr);
    throw error;
}

// exchange passes an empty input, which perform fills in when it catches the error; decodedOutput
// passes the real one.
void failReading(const QString &operationId, std::any input, const Exchanged &exchanged,
                 const QUrl &baseUrl) {
    ClientError error(ClientError::Stage::deserializer, QStringLiteral("the reply could not be read"),
                      std::current_exception());
    completeClientError(error, operationId, std::move(input), &exchanged.request, &exchanged.body, baseUrl,
                        &exchanged.reply);
    throw error;
}

QCoro::Task<Exchanged> exchange(Client client, QString operationId, HttpRequest request,
                                std::optional<ByteStream> body, ReplyShape shape) {
    Exchanged exchanged;
    try {
        // The request and body are not moved here, because the handler below and the reading steps
        // still need them.
        exchanged.reply = co_await client.send(request, body, operationId);
    } catch (ClientError &error) {
        completeClientError(error, operationId, {}, &request, &body, client.serverUrl(), nullptr);
        throw;
    }
    // Stored before the reply is read, so that failReading can attach them to its error.
    exchanged.request = std::move(request);
    exchanged.body = std::move(body);
    const int status = exchanged.reply.head.status;
    const qint64 maxBytes = client.configuration().jsonReplyMaxBytes;
    try {
        if (isErrorStatus(status)) {
            // A bodyless 404 leaves exchanged.error empty; outputValue returns NotFound for it
            // before it would dereference the error.
            if (!(shape.bodylessNotFound && status == 404)) {
                Components::Schemas::ApiError error =
                    co_await readErrorReply(exchanged.reply, client.coding(), maxBytes);
                exchanged.error = std::move(error);
            }
        } else if (status == 200 && !shape.noContent && shape.contents == ContentSet::json) {
            QByteArray bytes = co_await readJsonReply(exchanged.reply, maxBytes);
            exchanged.json = std::move(bytes);
        }
    } catch (...) {
        failReading(operationId, {}, exchanged, client.serverUrl());
    }
    co_return exchanged;
}

void completeClientError(ClientError &error, const QString &operationId, std::any input,
                         const HttpRequest *request, const std::optional<ByteStream> *requestBody,
                         const QUrl &baseUrl, const Reply *reply) {
    error.operationId = operationId;
    error.input = std::move(input);
    // A request or body already recorded on the error is kept, while the operation id, input and
    // base URL are overwritten.
    if (request && !error.request)
        error.request = *request;
    if (requestBody && !error.requestBody)
        error.requestBody = *requestBody;
    error.baseUrl = baseUrl;
    if (reply) {
        error.response = reply->head;
        error.responseBody = reply->body;
    }
}

// Reads the member received, not the moved-from argument, so received must be declared before
// text.
UnacceptableContentType::UnacceptableContentType(QByteArray r)
    : received(std::move(r)), text("the reply's content type is not acceptable: " + received.toStdString()) {}

} // namespace api
