// The token keeper: bearer tokens, one shared renewal per expiry, and what a failed renewal leaves behind.
#include "AccountingKit/Login.h"
#include "AccountingKit/Middlewares.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Session.h"
#include "auth/Operations.h"
#include "core/NetworkTransport.h"
#include "journals/Operations.h"
#include "kit/AuthServer.h"
#include "support/ApiFixture.h"
#include "support/Async.h"
#include "support/Printing.h"

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

// Passes the call through kit::calling, so that a failure arrives as the error underneath. A plain
// readMe raises it inside an api::ClientError, as OtherErrorsAreNotRepeated checks.
QCoro::Task<S::Me> readMeUnwrapped(api::Client client) {
    return kit::calling(readMe(std::move(client)));
}

// Starts `n` requests before awaiting any of them.
QCoro::Task<int> readMeConcurrently(api::Client client, int n) {
    std::vector<QCoro::Task<S::Me>> started;
    // A QCoro task runs as soon as it is called, up to its first suspension, so after this loop
    // the requests are all under way. Awaiting inside it would send them one after another, and no
    // renewal would be shared.
    for (int i = 0; i < n; ++i)
        started.push_back(readMe(client));
    int succeeded = 0;
    for (auto &task : started) {
        const S::Me me = co_await std::move(task);
        succeeded += me.id == QLatin1StringView("u1") ? 1 : 0;
    }
    co_return succeeded;
}

// Sends fixed values, so a repeated request can be compared with the first byte for byte. The
// caller has to script a 204 reply, the case that noContent() reads.
QCoro::Task<void> changePassword(api::Client client) {
    Operations::ChangePassword::Input input{.body = {{QStringLiteral("old"), QStringLiteral("new")}}};
    const Operations::ChangePassword::Output output = co_await client.changePassword(std::move(input));
    output.noContent();
}

// An upload read straight from its source, once, in two chunks.
class ReadOnce final : public api::ByteSource {
public:
    ReadOnce(QList<QByteArray> chunks, bool lengthKnown)
        : chunks(std::move(chunks)), lengthKnown(lengthKnown) {}
    QCoro::Task<std::optional<QByteArray>> next() override {
        // Each chunk leaves the list as it is handed out and nothing puts it back, so a second
        // reading finds the source empty. A request can be repeated just from bytes that were kept
        // on the first pass.
        if (chunks.isEmpty())
            co_return std::nullopt;
        co_return chunks.takeFirst();
    }
    // Counts what is still unread: 12 bytes for "first;" and "second" before the first read, then
    // 6, then 0. Without a known length it answers nullopt, so the sender has to find the size in
    // another way.
    std::optional<qint64> length() const override {
        if (!lengthKnown)
            return std::nullopt;
        qint64 n = 0;
        for (const QByteArray &chunk : chunks)
            n += chunk.size();
        return n;
    }

private:
    QList<QByteArray> chunks;
    bool lengthKnown;
};

QCoro::Task<void> uploadLines(api::Client client, api::ByteStream file) {
    Operations::ReadJournalLines::Input input{.path = {QStringLiteral("w1"), QStringLiteral("c1")},
                                              .body = {std::move(file)}};
    const Operations::ReadJournalLines::Output output = co_await client.readJournalLines(std::move(input));
    Q_UNUSED(output);
}

// The members are built in the order they are declared, and later ones use earlier ones: the auth
// server needs the loopback server, and both clients need its address, the device and the error
// middleware. Moving one up would hand over something not yet built.
class LoginTest : public ::testing::Test {
protected:
    LoopbackServer server;
    AuthServer auth{server};
    std::shared_ptr<kit::Device> device = std::make_shared<kit::Device>();
    std::shared_ptr<kit::ErrorMiddleware> errors = std::make_shared<kit::ErrorMiddleware>();
    // The keeper has a client of its own, without itself among the middlewares. Its login and
    // renewal requests therefore carry no bearer token, and a refused renewal cannot set off
    // another one.
    std::shared_ptr<kit::Login> keeper = std::make_shared<kit::Login>(
        api::Client(server.url(), {}, std::make_shared<api::NetworkTransport>(60), {device, errors}));
    api::Client client{
        server.url(), {}, std::make_shared<api::NetworkTransport>(60), {device, keeper, errors}};

    // Logging in leaves the keeper with access token a1 and refresh token r1, which the tests
    // name. The login request is then cleared, so counts and indexes begin with the test's own
    // requests.
    void SetUp() override {
        run(keeper->login(QStringLiteral("sam"), QStringLiteral("secret")));
        server.clear();
    }

    // Gives one entry for each request to the path, in the order recorded; nullopt stands for a
    // request without the header, so a missing token shows up and is not skipped.
    std::vector<std::optional<std::string>> bearers(const std::string &path) const {
        std::vector<std::optional<std::string>> seen;
        for (const RecordedRequest &r : server.requests())
            if (r.path == path)
                seen.push_back(r.header("Authorization"));
        return seen;
    }

    // Keeps the error alive as long as the pointer into it is used.
    const kit::ServerError *serverError(std::exception_ptr error) {
        // The next call replaces the stored error, so a pointer from an earlier call must not be
        // used after it.
        lastFailure = std::move(error);
        return api::errorAs<kit::ServerError>(lastFailure);
    }
    std::exception_ptr lastFailure;
};

TEST_F(LoginTest, WorkingRequestsCarryTheTokenAndRenewalRequestsNone) {
    // The token's expiry lies in the past: only the server's answer starts a renewal.
    run(readMe(client));
    EXPECT_EQ(bearers("/api/v1/auth/me"), (std::vector<std::optional<std::string>>{"Bearer a1"}));
    EXPECT_EQ(auth.refreshCount(), 0);

    auth.expire();
    run(readMe(client));
    // In order: the first read with a1, the second read refused for its expired token, the
    // renewal, and the repeat with a2. The renewal sends r1 in its body and has no Authorization
    // header.
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].path, "/api/v1/auth/refresh");
    EXPECT_EQ(requests[2].header("Authorization"), std::nullopt);
    EXPECT_TRUE(sameJson(requests[2].body, R"({"refreshToken":"r1"})"));
    EXPECT_EQ(requests[3].header("Authorization"), "Bearer a2");
    EXPECT_EQ(requests[3].header("User-Agent"), kit::Device::userAgent().toStdString());
}

TEST_F(LoginTest, ARepeatedRequestSendsTheSameBody) {
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::empty(204); });
    auth.expire();
    run(changePassword(client));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, "/api/v1/auth/password");
    EXPECT_EQ(sent[2].path, "/api/v1/auth/password");
    // Two empty bodies would also be equal, so the comparison below means something only after
    // this check.
    EXPECT_FALSE(sent[0].body.empty());
    EXPECT_EQ(sent[2].body, sent[0].body);
    EXPECT_EQ(sent[2].header("Content-Type"), sent[0].header("Content-Type"));

    // An upload that its source hands over only once still goes out whole the second time.
    for (const bool lengthKnown : {true, false}) {
        SCOPED_TRACE(lengthKnown ? "length known" : "length unknown");
        server.clear();
        auth.expire();
        // Made anew for each round, because the source can be read only once. Index 1 is the
        // renewal; 0 and 2 are the upload and its repeat. Both must state 12 bytes, even where the
        // source does not know its length.
        const api::ByteStream file(
            std::make_shared<ReadOnce>(QList<QByteArray>{"first;", "second"}, lengthKnown));
        run(uploadLines(client, file));
        const std::vector<RecordedRequest> uploads = server.requests();
        ASSERT_EQ(uploads.size(), 3u);
        EXPECT_EQ(uploads[1].path, "/api/v1/auth/refresh");
        for (const size_t i : {0, 2}) {
            EXPECT_EQ(uploads[i].body, "first;second");
            EXPECT_EQ(uploads[i].header("Content-Length"), "12");
        }
    }
}

TEST_F(LoginTest, ConcurrentExpiredRequestsShareOneRenewal) {
    // Holds the renewal open while the other refusals come in, so they have to wait for the one
    // already running.
    auth.setRefreshDelay(300);
    auth.expire();
    EXPECT_EQ(run(readMeConcurrently(client, 5)), 5);
    EXPECT_EQ(auth.refreshCount(), 1);
    // Each request went once with the stale token and once with the one new token.
    const std::vector<std::optional<std::string>> seen = bearers("/api/v1/auth/me");
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::optional<std::string>("Bearer a1")), 5);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::optional<std::string>("Bearer a2")), 5);
}

TEST_F(LoginTest, AnOlderTokenIsAnsweredWithTheCurrentOneWithoutRefreshing) {
    // The keeper holds a1, so a caller complaining about a0 is merely late: the token has been
    // replaced already and the current one will do. A caller that had no token gets the same
    // answer.
    EXPECT_EQ(run(keeper->renew(QStringLiteral("a0"))), QStringLiteral("a1"));
    EXPECT_EQ(run(keeper->renew(std::nullopt)), QStringLiteral("a1"));
    EXPECT_EQ(auth.refreshCount(), 0);
}

TEST_F(LoginTest, ARefusedRenewalClearsTheTokens) {
    auth.onRefresh([] { return ScriptedReply::error(401, "auth.invalidRefreshToken"); });
    auth.expire();
    // The caller sees why the renewal was refused, not the expiry that its own request met first.
    const kit::ServerError *refused = serverError(failure(readMeUnwrapped(client)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, QStringLiteral("auth.invalidRefreshToken"));
    EXPECT_FALSE(keeper->hasTokens());

    // Expired for good: no bearer token, and the next expiry fails at once.
    server.clear();
    const kit::ServerError *expired = serverError(failure(readMeUnwrapped(client)));
    ASSERT_TRUE(expired);
    EXPECT_EQ(*expired, kit::ServerError(QStringLiteral("auth.sessionExpired")));
    // A single request: with the refresh token gone there is nothing to renew with, so the keeper
    // does not ask the server again.
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().header("Authorization"), std::nullopt);
}

TEST_F(LoginTest, ARenewalFailingInTransportKeepsTheTokens) {
    int refreshes = 0;
    // The first renewal breaks off after 5 bytes of its reply. Later ones return nullopt, which
    // leaves the answer to the auth server's normal handling.
    auth.onRefresh([&refreshes]() -> std::optional<ScriptedReply> {
        if (refreshes++ > 0)
            return std::nullopt;
        ScriptedReply cut = ScriptedReply::json(200, AuthServer::tokens(9));
        cut.dropAfter = 5;
        return cut;
    });
    auth.expire();
    const std::exception_ptr error = failure(readMeUnwrapped(client));
    ASSERT_TRUE(error);
    // No server error was received, so nothing says that the refresh token is bad. Dropping it
    // here would log the user out over a broken connection.
    EXPECT_FALSE(serverError(error));
    EXPECT_TRUE(keeper->hasTokens());

    // The next expired request tries again, and succeeds.
    EXPECT_EQ(run(readMeUnwrapped(client)).id, QStringLiteral("u1"));
    EXPECT_EQ(auth.refreshCount(), 2);
}

TEST_F(LoginTest, ARepeatedRequestIsNotRenewedAgain) {
    // Refuses the repeat too, although it carries a fresh token. Without a limit of one repeat,
    // renewing and sending would go round for ever; the counts below allow one renewal and two
    // sends.
    auth.onAuthorised(
        [](const RecordedRequest &) { return ScriptedReply::error(401, "auth.sessionExpired"); });
    auth.expire();
    const kit::ServerError *error = serverError(failure(readMeUnwrapped(client)));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QStringLiteral("auth.sessionExpired"));
    EXPECT_EQ(auth.refreshCount(), 1);
    EXPECT_EQ(auth.count("/api/v1/auth/me"), 2);
}

TEST_F(LoginTest, OtherErrorsAreNotRepeated) {
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::error(404, "notFound"); });
    const std::exception_ptr error = failure(readMe(client));
    EXPECT_TRUE(api::errorAs<api::ClientError>(error)) << "raised as it came, still wrapped";
    const kit::ServerError *notFound = serverError(api::unwrapClientError(error));
    ASSERT_TRUE(notFound);
    EXPECT_EQ(notFound->code, QStringLiteral("notFound"));
    // One request means that a 404 led to neither a renewal nor a repeat.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(LoginTest, ForgettingDropsTheBearerToken) {
    keeper->forget();
    EXPECT_FALSE(keeper->hasTokens());
    EXPECT_TRUE(failure(readMe(client)));
    EXPECT_EQ(server.lastRequest().header("Authorization"), std::nullopt);
    // The request fails without a token, and no renewal is tried, since forgetting dropped the
    // refresh token as well.
    EXPECT_EQ(auth.refreshCount(), 0);
}

} // namespace
