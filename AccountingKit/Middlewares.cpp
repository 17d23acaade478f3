#include "AccountingKit/Middlewares.h"

#include "AccountingKit/ServerError.h"
#include "core/ApiError.h"
#include "core/Coding.h"

#include <QSysInfo>
#include <QTextBoundaryFinder>

namespace kit {

namespace {

ServerError genericError() {
    return ServerError(QStringLiteral("server.error"));
}

// The server's code is used only when the body is the error record: an object with a text "code" and an
// "args" object of texts; anything else is the generic error.
ServerError errorFromBody(const QByteArray &bytes) {
    try {
        const Components::Schemas::ApiError error = api::decodeJson<Components::Schemas::ApiError>(bytes);
        return ServerError(error.code, error.args.additionalProperties);
    } catch (const api::DecodingError &) {
        return genericError();
    }
}

QCoro::Task<ServerError> readError(std::optional<api::ByteStream> body) {
    if (!body)
        co_return genericError();
    QByteArray bytes;
    try {
        bytes = co_await body->collect(ErrorMiddleware::maxErrorBody);
    } catch (...) {
        co_return genericError(); // too long, or the connection failed while it streamed in
    }
    co_return errorFromBody(bytes);
}

} // namespace

QCoro::Task<api::Reply> ErrorMiddleware::intercept(api::HttpRequest request,
                                                   std::optional<api::ByteStream> body, QUrl baseUrl,
                                                   QString operationId, api::Next next) {
    Q_UNUSED(operationId);
    api::Reply reply = co_await next(std::move(request), std::move(body), std::move(baseUrl));
    const int status = reply.head.status;
    if (status >= 200 && status <= 299)
        co_return reply;
    ServerError error = co_await readError(reply.body);
    error.status = status;
    throw error;
}

QCoro::Task<api::Reply> Device::intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                          QUrl baseUrl, QString operationId, api::Next next) {
    Q_UNUSED(operationId);
    static const QByteArray userAgentBytes = userAgent().toUtf8();
    request.headers.set("User-Agent", userAgentBytes);
    co_return co_await next(std::move(request), std::move(body), std::move(baseUrl));
}

QString Device::userAgentText(const QString &version, const QString &hostName) {
    // Character by character as the user sees them: an ASCII letter that carries a combining mark is
    // not ASCII, and goes with its mark.
    QString host;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, hostName);
    qsizetype start = 0;
    for (qsizetype end = characters.toNextBoundary(); end >= 0; end = characters.toNextBoundary()) {
        const QChar c = hostName.at(start);
        if (end - start == 1 && c.unicode() < 128 && !c.isSpace())
            host.append(c);
        start = end;
    }
    return QStringLiteral("Mac/") + version + QStringLiteral(" (") + host + QStringLiteral(")");
}

const QString &Device::userAgent() {
#ifdef ACCOUNTING_VERSION
    static const QString version = QStringLiteral(ACCOUNTING_VERSION);
#else
    static const QString version;
#endif
    // A static local is initialised once even when the first requests run on several threads.
    static const QString text =
        userAgentText(version.isEmpty() ? QStringLiteral("dev") : version, QSysInfo::machineHostName());
    return text;
}

} // namespace kit
