/*
 * Signs a user in and carries out the account, company and fiscal year requests of that session.
 * signIn checks the address, obtains tokens through a bare client, then builds two clients that
 * share one Login and reads the user record before a Session exists. The public methods are plain
 * functions: they copy what they need into free coroutines, so a running request does not depend
 * on the Session staying alive. Except for logout, the requests pass through calling.
 */
#include "AccountingKit/Session.h"

#include "AccountingKit/Middlewares.h"
#include "AccountingKit/Network.h"
#include "AccountingKit/ServerError.h"
#include "auth/Operations.h"
#include "fiscal/Operations.h"
#include "workspace/Operations.h"

#include <algorithm>

namespace kit {

namespace S = Components::Schemas;

namespace {

// Both limits are in seconds; signing in itself uses the ordinary one.
constexpr int ordinaryTimeout = 60;
constexpr int patientTimeout = 3600;

api::Client makeClient(const QUrl &server, int timeoutSeconds,
                       QList<std::shared_ptr<api::Middleware>> middlewares) {
    return api::Client(server, api::Configuration{}, network().transport(timeoutSeconds),
                       std::move(middlewares));
}

// The client is taken by value here and in the coroutines below, so the coroutine frame keeps its
// own copy while it is suspended.
QCoro::Task<S::Me> readMe(api::Client client) {
    Operations::Me::Input input;
    S::Me me = co_await okBody(client, &api::Client::me, std::move(input));
    co_return me;
}

// Callers rely on this never raising: logoutAndForget must still reach forget, and checkPassword
// must not report a correct password as wrong because the logout failed.
QCoro::Task<void> sendLogout(api::Client client) {
    try {
        Operations::Logout::Input input;
        co_await client.logout(std::move(input));
    } catch (...) {
        // The reply and any failure are of no interest: the session ends either way.
    }
}

// The tokens are forgotten only after the request has finished, since the client sends it through
// this same Login. Holding the shared pointer keeps the Login alive until then.
QCoro::Task<void> logoutAndForget(api::Client client, std::shared_ptr<Login> keeper) {
    co_await sendLogout(client);
    keeper->forget();
}

// A wrong password surfaces as the exception of the first co_await, and then there is nothing to
// log out. The temporary session has a Login of its own, so the caller's tokens are not involved.
QCoro::Task<void> checkPassword(QCoro::Task<std::shared_ptr<Session>> signingIn) {
    const std::shared_ptr<Session> temporary = co_await std::move(signingIn);
    co_await sendLogout(temporary->client);
}

QCoro::Task<QList<S::CompanyInfo>> listCompanies(api::Client client, QString workspaceId) {
    Operations::ListCompanies::Input input{.path = {std::move(workspaceId)}};
    QList<S::CompanyInfo> companies = co_await okBody(client, &api::Client::listCompanies, std::move(input));
    co_return companies;
}

QCoro::Task<QList<S::FiscalYearInfo>> listYears(api::Client client, QString workspaceId, QString companyId) {
    Operations::ListFiscalYears::Input input{.path = {std::move(workspaceId), std::move(companyId)}};
    QList<S::FiscalYearInfo> years = co_await okBody(client, &api::Client::listFiscalYears, std::move(input));
    // Descending by start day: "2025-01-01" comes before "2024-01-01". Years with the same start
    // day keep the order of the reply.
    std::stable_sort(years.begin(), years.end(), [](const S::FiscalYearInfo &a, const S::FiscalYearInfo &b) {
        return a.startDate > b.startDate; // ISO day texts order as the days do
    });
    co_return years;
}

QCoro::Task<QList<S::DeletionWorkspace>> readDeletionPlan(api::Client client) {
    Operations::AccountDeletionPlan::Input input;
    QList<S::DeletionWorkspace> plan =
        co_await okBody(client, &api::Client::accountDeletionPlan, std::move(input));
    co_return plan;
}

QCoro::Task<void> sendDeletion(api::Client client, S::DeleteMyAccountRequest request) {
    Operations::DeleteMyAccount::Input input{.body = {std::move(request)}};
    co_await noContent(client, &api::Client::deleteMyAccount, std::move(input));
}

QCoro::Task<void> sendPasswordChange(api::Client client, S::ChangePasswordRequest request) {
    Operations::ChangePassword::Input input{.body = {std::move(request)}};
    co_await noContent(client, &api::Client::changePassword, std::move(input));
}

} // namespace

Session::Session(api::Client c, api::Client p, S::Me m, QUrl s, std::shared_ptr<Login> k)
    : client(std::move(c)), patientClient(std::move(p)), me(std::move(m)), server(std::move(s)),
      keeper(std::move(k)) {}

// An https address without a host is refused, as is any scheme other than the two, such as ftp. An
// http host other than localhost is accepted only if the network module recognises it as a
// loopback address.
bool Session::acceptsServer(const QUrl &server) {
    // The password travels with the first request: only https, or plain http to this machine.
    const QString scheme = server.scheme().toLower();
    if (scheme == QLatin1StringView("https"))
        return !server.host().isEmpty();
    if (scheme != QLatin1StringView("http"))
        return false;
    const QString host = server.host().toLower();
    if (host == QLatin1StringView("localhost"))
        return true;
    try {
        return network().isLoopbackAddress(host);
    } catch (const ServerError &) {
        return false; // without the network module nothing can be sent anyway
    }
}

QCoro::Task<std::shared_ptr<Session>> Session::login(QUrl server, QString username, QString password) {
    return calling(signIn(std::move(server), std::move(username), std::move(password)));
}

// Being a coroutine, it delivers the refusal of an address through the task, not at the call.
QCoro::Task<std::shared_ptr<Session>> Session::signIn(QUrl server, QString username, QString password) {
    if (!acceptsServer(server))
        throw ServerError(QStringLiteral("client.insecureServer"));
    const auto device = std::make_shared<Device>();
    const auto errors = std::make_shared<ErrorMiddleware>();
    // Login gets a client without itself in the chain: it does not exist yet, and including it
    // later would make the two own each other.
    const auto keeper = std::make_shared<Login>(makeClient(server, ordinaryTimeout, {device, errors}));
    co_await keeper->login(std::move(username), std::move(password));

    // Both clients hold the same keeper, so tokens obtained or forgotten through one apply to the
    // other.
    const api::Client client = makeClient(server, ordinaryTimeout, {device, keeper, errors});
    const api::Client patientClient = makeClient(server, patientTimeout, {device, keeper, errors});
    S::Me me = co_await readMe(client);
    // The constructor is private, so std::make_shared cannot be used here.
    co_return std::shared_ptr<Session>(new Session(client, patientClient, std::move(me), server, keeper));
}

QCoro::Task<void> Session::check(QString password) const {
    // Uses signIn, not login, so that the whole check passes through calling once.
    return calling(checkPassword(signIn(server, me.username, std::move(password))));
}

QCoro::Task<void> Session::logout() {
    return logoutAndForget(client, keeper);
}

QCoro::Task<QList<S::CompanyInfo>> Session::companies(S::WorkspaceInfo workspace) const {
    return calling(listCompanies(client, workspace.id));
}

QCoro::Task<QList<S::FiscalYearInfo>> Session::years(S::CompanyInfo company,
                                                     S::WorkspaceInfo workspace) const {
    // The order of the ids is the reverse of this method's parameters, workspace first; both are
    // strings, so the compiler would not notice a swap.
    return calling(listYears(client, workspace.id, company.id));
}

QCoro::Task<QList<S::DeletionWorkspace>> Session::deletionPlan() const {
    return calling(readDeletionPlan(client));
}

QCoro::Task<void> Session::deleteMyAccount(QString password, QList<QString> archive,
                                           QList<S::AdminTransfer> transfers) const {
    // The transfers always travel, an empty list included.
    S::DeleteMyAccountRequest request{std::move(password), std::move(archive), std::move(transfers)};
    return calling(sendDeletion(client, std::move(request)));
}

QCoro::Task<void> Session::changePassword(QString current, QString replacement) const {
    // The request is filled by position from two strings, so the current password must stay first.
    return calling(
        sendPasswordChange(client, S::ChangePasswordRequest{std::move(current), std::move(replacement)}));
}

} // namespace kit
