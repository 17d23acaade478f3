#include "AccountingKit/Login.h"

#include "AccountingKit/Calling.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/SharedOutcome.h"
#include "auth/Operations.h"

namespace kit {

namespace S = Components::Schemas;

// One renewal under way, shared by every request that meets the expired session while it runs. The request
// that started it records the outcome and wakes the others.
// Its error is already unwrapped from the client error.
struct Login::Renewal : SharedOutcome<S::LoginResult> {};

class Login::RenewalWait {
public:
    explicit RenewalWait(std::shared_ptr<Renewal> renewal) : renewal(std::move(renewal)) {}
    bool await_ready() const noexcept { return renewal->done; }
    void await_suspend(std::coroutine_handle<> handle) { renewal->waiters.push_back(handle); }
    QString await_resume() const {
        if (renewal->error)
            std::rethrow_exception(renewal->error);
        return renewal->result->accessToken;
    }

private:
    std::shared_ptr<Renewal> renewal;
};

namespace {

bool isSessionExpired(const std::exception_ptr &error) {
    const ServerError *serverError = api::errorAs<ServerError>(error);
    return serverError && serverError->code == QLatin1StringView("auth.sessionExpired");
}

// Signing in and renewing change nothing the user made: an answer they cannot read is no change that "may
// have been made", so they read their reply directly rather than as a write (okBody).
template <class Input, class Output>
QCoro::Task<S::LoginResult> tokensFrom(api::Client client,
                                       QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    co_return output.ok().body.json;
}

// The refresh request alone; it holds its own copies of the client and of the refresh token.
QCoro::Task<S::LoginResult> refreshTokens(api::Client client, QString refreshToken) {
    Operations::Refresh::Input input{.body = {{std::move(refreshToken)}}};
    S::LoginResult result = co_await tokensFrom(client, &api::Client::refresh, std::move(input));
    co_return result;
}

QCoro::Task<S::LoginResult> signIn(api::Client client, QString username, QString password) {
    Operations::Login::Input input{.body = {{std::move(username), std::move(password)}}};
    S::LoginResult result = co_await tokensFrom(client, &api::Client::login, std::move(input));
    co_return result;
}

} // namespace

Login::Login(api::Client renewalClient) : renewal(std::move(renewalClient)) {}

QCoro::Task<void> Login::login(QString username, QString password) {
    S::LoginResult result = co_await signIn(renewal, std::move(username), std::move(password));
    tokens = std::move(result);
}

void Login::forget() {
    tokens.reset();
    renewing.reset();
    ++generation;
}

QCoro::Task<QString> Login::renew(std::optional<QString> failed) {
    // QCoro 0.8 moves from a non-const lvalue handed to co_return: return copies of stored values.
    if (tokens && (!failed || tokens->accessToken != *failed))
        co_return QString(tokens->accessToken); // renewed meanwhile, or the request carried an older token
    if (renewing) {
        const std::shared_ptr<Renewal> shared = renewing;
        const QString token = co_await RenewalWait(shared);
        co_return token;
    }
    if (!tokens)
        throw ServerError(QStringLiteral("auth.sessionExpired"));
    const QString token = co_await startRenewal();
    co_return token;
}

QCoro::Task<QString> Login::startRenewal() {
    const std::shared_ptr<Renewal> shared = std::make_shared<Renewal>();
    renewing = shared;
    const quint64 startedIn = generation;
    try {
        S::LoginResult result = co_await refreshTokens(renewal, tokens->refreshToken);
        shared->result = std::move(result);
    } catch (...) {
        shared->error = api::unwrapClientError(std::current_exception());
    }
    if (renewing == shared)
        renewing.reset();
    if (generation == startedIn) {
        if (shared->result)
            tokens = shared->result;
        else if (api::errorAs<ServerError>(shared->error))
            tokens.reset(); // refused by the server: the session cannot be renewed
        // a transport failure keeps the tokens, so that a later request may try again
    }
    shared->finish();
    if (shared->error)
        std::rethrow_exception(shared->error);
    co_return QString(shared->result->accessToken);
}

QCoro::Task<api::Reply> Login::intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                         QUrl baseUrl, QString operationId, api::Next next) {
    Q_UNUSED(operationId);
    if (body && !body->buffered()) {
        const api::ByteStream stream = *body;
        QByteArray bytes = co_await stream.collect(maxUploadBytes);
        body = api::ByteStream::fromData(std::move(bytes));
    }
    const std::optional<QString> sent =
        tokens ? std::optional<QString>(tokens->accessToken) : std::optional<QString>();
    if (sent)
        request.headers.set("Authorization", "Bearer " + sent->toUtf8());
    else
        request.headers.remove("Authorization");

    std::exception_ptr failure;
    try {
        // A copy shares the fields: nothing is copied unless the request is repeated.
        api::Reply reply = co_await next(request, body, baseUrl);
        co_return reply;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isSessionExpired(api::unwrapClientError(failure)))
        std::rethrow_exception(failure);

    const QString token = co_await renew(sent);
    // Once more with the new token; whatever this attempt gives is the outcome, with no further renewal.
    request.headers.set("Authorization", "Bearer " + token.toUtf8());
    api::Reply reply = co_await next(std::move(request), std::move(body), std::move(baseUrl));
    co_return reply;
}

} // namespace kit
