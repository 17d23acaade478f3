// The two stateless middlewares every client of a session carries: `ErrorMiddleware` turns every reply
// that is not a success into a ServerError, `Device` stamps the User-Agent.
#pragma once

#include "core/Client.h"

namespace kit {

class ErrorMiddleware final : public api::Middleware {
public:
    // An error body is read into memory up to this many bytes, never further.
    static constexpr qint64 maxErrorBody = 1024 * 1024;

    QString name() const override { return QStringLiteral("ErrorMiddleware"); }
    QCoro::Task<api::Reply> intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                      QUrl baseUrl, QString operationId, api::Next next) override;
};

class Device final : public api::Middleware {
public:
    QString name() const override { return QStringLiteral("Device"); }
    QCoro::Task<api::Reply> intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                      QUrl baseUrl, QString operationId, api::Next next) override;

    // The process's User-Agent text, built on first use and kept until the program ends.
    static const QString &userAgent();
    // "Mac/<version> (<host>)", the host name less whitespace and every non-ASCII character.
    static QString userAgentText(const QString &version, const QString &hostName);
};

} // namespace kit
