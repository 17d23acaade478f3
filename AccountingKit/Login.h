// The token keeper of one signed-in session: it signs in, puts the bearer token on every request of the
// session's working clients and, when the server says the session expired, renews the tokens once and
// repeats the request once. Concurrent requests that meet an expired session share one renewal.
//
// Used on the main thread's event loop only: the state is touched by one task at a time without locks, and
// nothing holds it while a request or the renewal is in flight.
#pragma once

#include "core/Client.h"
#include "records/Identity.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace kit {

class Login final : public api::Middleware {
public:
    // `renewal` carries Device and ErrorMiddleware but not this keeper: sign-in and renewal requests carry
    // no bearer token and are never renewed or repeated.
    explicit Login(api::Client renewal);

    // A request body that can be read only once is read into memory before the first attempt, so that a
    // repeat sends the same bytes; at most this many (the largest file the program handles).
    static constexpr qint64 maxUploadBytes = 209'715'200;

    QString name() const override { return QStringLiteral("Login"); }

    // Signs in on the renewal client and keeps the tokens; client errors pass to the caller as they come.
    QCoro::Task<void> login(QString username, QString password);

    // The access token to repeat a request with, after a request that carried `failed` met an expired
    // session: the current one when another request already renewed, otherwise that of a new renewal (or
    // of the one under way).
    QCoro::Task<QString> renew(std::optional<QString> failed);

    QCoro::Task<api::Reply> intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                      QUrl baseUrl, QString operationId, api::Next next) override;

    bool hasTokens() const { return tokens.has_value(); }

    // Drops the tokens: later requests go out without a bearer token and an expired session fails at once.
    // A renewal still under way is not kept when it completes.
    void forget();

private:
    struct Renewal;
    class RenewalWait;

    QCoro::Task<QString> startRenewal();

    api::Client renewal;
    std::optional<Components::Schemas::LoginResult> tokens;
    std::shared_ptr<Renewal> renewing;
    quint64 generation = 0; // moves on whenever the tokens are forgotten
};

} // namespace kit
