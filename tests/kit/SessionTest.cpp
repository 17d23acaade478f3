// Signing in and the user-level calls of a session, over the loopback server.
#include "AccountingKit/Session.h"
#include "AccountingKit/Middlewares.h"
#include "AccountingKit/ServerError.h"
#include "auth/Operations.h"
#include "kit/AuthServer.h"
#include "support/ApiFixture.h"
#include "support/Async.h"
#include "support/Printing.h"

using namespace testing_support;
using namespace kit_testing;
namespace S = Components::Schemas;

namespace {

// This is a plain function, not a coroutine: it passes on the task that login returns, so a failed
// sign-in reaches the test as login threw it.
QCoro::Task<std::shared_ptr<kit::Session>> signIn(QUrl server, QString password = QStringLiteral("secret")) {
    return kit::Session::login(std::move(server), QStringLiteral("sam"), std::move(password));
}

S::WorkspaceInfo workspace() {
    S::WorkspaceInfo w;
    w.id = QStringLiteral("w1");
    return w;
}

// The session is taken by value so that the coroutine's frame shares its ownership while the call
// is suspended; a reference could outlive what it refers to. The company is a local of the same
// frame for the same reason.
QCoro::Task<QList<S::FiscalYearInfo>> yearsOf(std::shared_ptr<kit::Session> session) {
    S::CompanyInfo company;
    // The blank is deliberate: the id must reach the path percent-encoded, as "c%201".
    company.id = QStringLiteral("c 1");
    QList<S::FiscalYearInfo> years = co_await session->years(company, workspace());
    co_return years;
}

QCoro::Task<QList<S::CompanyInfo>> companiesOf(std::shared_ptr<kit::Session> session) {
    QList<S::CompanyInfo> companies = co_await session->companies(workspace());
    co_return companies;
}

QCoro::Task<void> logOut(std::shared_ptr<kit::Session> session) {
    co_await session->logout();
}

QCoro::Task<void> check(std::shared_ptr<kit::Session> session, QString password) {
    co_await session->check(std::move(password));
}

// The archive list must arrive in the body as closeWorkspaces, and the empty list of transfers as
// an empty array, not as a left-out field.
QCoro::Task<void> deleteAccount(std::shared_ptr<kit::Session> session) {
    const QList<QString> archive{QStringLiteral("w2")};
    co_await session->deleteMyAccount(QStringLiteral("secret"), archive, QList<S::AdminTransfer>());
}

QCoro::Task<void> changePassword(std::shared_ptr<kit::Session> session) {
    co_await session->changePassword(QStringLiteral("old"), QStringLiteral("new"));
}

// The id is pasted into the JSON unescaped, so it must hold no quote or backslash.
std::string companyJson(const std::string &id) {
    return R"({"id":")" + id +
           R"(","code":"C","nameAr":"ش","baseCurrency":"JOD","requireApproval":false,)"
           R"("permissions":[]})";
}

// The start date also makes the id: "2024-01-01" gives "y2024-01-01". The end date is the same for
// each year, so it cannot decide their order.
std::string yearJson(const std::string &start) {
    return R"({"id":"y)" + start + R"(","name":"Y","startDate":")" + start +
           R"(","endDate":"2099-12-31",)"
           R"("isLocked":false,"isClosed":false,"periods":[]})";
}

class SessionTest : public ::testing::Test {
protected:
    LoopbackServer server;
    // Declared after the server it is built on, because members are constructed in the order of
    // their declaration.
    AuthServer auth{server};

    // Clears the requests recorded by the sign-in itself, so that a test counts and indexes only
    // what it sends afterwards.
    std::shared_ptr<kit::Session> signedIn() {
        std::shared_ptr<kit::Session> session = run(signIn(server.url()));
        server.clear();
        return session;
    }

    // The pointer returned looks into the exception that lastFailure keeps alive. The next call
    // replaces that exception, so use the result before calling again.
    template <class T> const kit::ServerError *serverError(QCoro::Task<T> task) {
        lastFailure = failure(std::move(task));
        return api::errorAs<kit::ServerError>(lastFailure);
    }
    std::exception_ptr lastFailure;
};

TEST_F(SessionTest, SigningInBuildsClientsThatShareOneTokenKeeper) {
    const std::shared_ptr<kit::Session> session = run(signIn(server.url()));
    EXPECT_EQ(session->me.displayName, QStringLiteral("Sam Carter"));
    EXPECT_EQ(session->server, server.url());

    // Signing in takes two requests: the login, which has no token to send yet, then the reading
    // of the user, signed with the token just received.
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/api/v1/auth/login");
    EXPECT_TRUE(sameJson(sent[0].body, R"({"username":"sam","password":"secret"})"));
    EXPECT_EQ(sent[0].header("Authorization"), std::nullopt);
    EXPECT_EQ(sent[1].path, "/api/v1/auth/me");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer a1");
    for (const RecordedRequest &r : sent)
        EXPECT_EQ(r.header("User-Agent"), kit::Device::userAgent().toStdString());

    // A renewal made for the patient client serves the ordinary one too.
    auth.expire();
    // The first read finds a1 expired and renews it to a2; the second client must then send a2
    // straight away. With a keeper for each client, the second read would renew again and the
    // count would be 2.
    run(readMe(session->patientClient));
    run(readMe(session->client));
    EXPECT_EQ(auth.refreshCount(), 1);
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer a2");
}

TEST_F(SessionTest, SignInFailuresArriveUnwrapped) {
    struct Row {
        std::string name;
        std::string failingPath;
        std::string code;
        // How many requests the server must have seen: 1 when the login is refused, 2 when the
        // login succeeds and reading the user fails. A logout sent after that failure would make
        // it 3.
        size_t requests;
    };
    const std::vector<Row> rows = {
        {"wrong password", "/api/v1/auth/login", "auth.invalidCredentials", 1},
        {"reading the user fails, and no logout follows", "/api/v1/auth/me", "server.error", 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        // The empty 500 carries no code of its own, so the expected "server.error" has to come
        // from the client. The 401 carries its code in the reply, and that code must arrive
        // unchanged.
        server.setHandler([row](const RecordedRequest &request) {
            if (request.path == row.failingPath)
                return row.code == "server.error" ? ScriptedReply::empty(500)
                                                  : ScriptedReply::error(401, row.code);
            return ScriptedReply::json(200, AuthServer::tokens(1));
        });
        const kit::ServerError *error = serverError(signIn(server.url()));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, QString::fromStdString(row.code));
        EXPECT_EQ(server.requestCount(), row.requests);
    }
}

TEST_F(SessionTest, PlainHttpIsAcceptedOnlyOnLoopback) {
    struct Row {
        const char *url;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"http://127.0.0.1:8080", true},
        {"http://127.9.8.7", true},
        {"http://localhost:3000/base", true},
        {"http://LOCALHOST", true},
        {"http://[::1]:8080", true},
        {"https://books.example.com", true},
        {"https://10.0.0.5", true},
        {"http://books.example.com", false},
        {"http://10.0.0.5:8080", false},
        {"http://192.168.1.10", false},
        {"http://[2001:db8::1]", false},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"HTTP://books.example.com", false},
        {"ftp://books.example.com", false},
        {"file:///etc/passwd", false},
        {"books.example.com", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(kit::Session::acceptsServer(QUrl(QString::fromLatin1(row.url))), row.accepted) << row.url;

    // Refused before anything is sent: the loopback server's port, under a name that is not loopback.
    QUrl disguised = server.url();
    // Only the host changes; scheme and port stay those of the running server.
    disguised.setHost(QStringLiteral("books.example.com"));
    const kit::ServerError *error = serverError(signIn(disguised));
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, kit::ServerError(QStringLiteral("client.insecureServer")));
}

TEST_F(SessionTest, LoggingOutForgetsTheTokensWhateverTheServerSays) {
    const std::vector<ScriptedReply> replies = {ScriptedReply::empty(204),
                                                ScriptedReply::error(500, "server.down")};
    // Each pass signs in anew and so gets the next token: a1 in pass 0, a2 in pass 1, which is why
    // the expected token is number i + 1.
    for (size_t i = 0; i < replies.size(); ++i) {
        const ScriptedReply reply = replies[i];
        const std::shared_ptr<kit::Session> session = signedIn();
        auth.onAuthorised([reply](const RecordedRequest &request) {
            return request.path == "/api/v1/auth/logout" ? reply : ScriptedReply::json(200, meJson);
        });
        run(logOut(session));
        EXPECT_FALSE(session->signedIn());
        EXPECT_EQ(server.lastRequest().path, "/api/v1/auth/logout");
        EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer " + AuthServer::token(int(i) + 1))
            << "the logout itself is signed";

        // With the tokens gone the read goes out unsigned and fails. No renewal may be tried
        // either: a refresh token left behind could quietly sign the user in again.
        EXPECT_TRUE(failure(readMe(session->client)));
        EXPECT_EQ(server.lastRequest().header("Authorization"), std::nullopt);
        EXPECT_EQ(auth.refreshCount(), 0);
        // Removes the scripted replies so that the next pass signs in against the auth server's
        // own answers.
        auth.onAuthorised(nullptr);
    }
}

TEST_F(SessionTest, LoggingOutWithTheServerGoneReturns) {
    // Held by pointer so that the server can be destroyed while the session lives on; the
    // fixture's server lasts until the test ends.
    auto elsewhere = std::make_unique<LoopbackServer>();
    AuthServer elsewhereAuth(*elsewhere);
    const std::shared_ptr<kit::Session> session = run(signIn(elsewhere->url()));
    elsewhere.reset(); // nothing listens there any more
    // The logout request cannot be delivered, yet the task ends without an error and the session
    // still drops its tokens.
    EXPECT_FALSE(failure(logOut(session)));
    EXPECT_FALSE(session->signedIn());
}

TEST_F(SessionTest, YearsComeLatestFirstAndCompaniesInTheServerOrder) {
    const std::shared_ptr<kit::Session> session = signedIn();
    // The years are sent as 2023, 2025, 2024, so neither keeping nor reversing the server's order
    // gives the expected result: they have to be sorted. The companies are sent as c2, c1, so
    // sorting those by id would show.
    auth.onAuthorised([](const RecordedRequest &request) {
        if (request.path == "/api/v1/workspaces/w1/companies")
            return ScriptedReply::json(200, '[' + companyJson("c2") + "," + companyJson("c1") + "]");
        return ScriptedReply::json(200, '[' + yearJson("2023-01-01") + "," + yearJson("2025-01-01") + "," +
                                            yearJson("2024-01-01") + "]");
    });
    const QList<S::FiscalYearInfo> years = run(yearsOf(session));
    EXPECT_EQ(server.lastRequest().path, "/api/v1/workspaces/w1/companies/c%201/fiscal-years");
    ASSERT_EQ(years.size(), 3);
    EXPECT_EQ(years[0].startDate, QStringLiteral("2025-01-01"));
    EXPECT_EQ(years[1].startDate, QStringLiteral("2024-01-01"));
    EXPECT_EQ(years[2].startDate, QStringLiteral("2023-01-01"));

    const QList<S::CompanyInfo> companies = run(companiesOf(session));
    ASSERT_EQ(companies.size(), 2);
    EXPECT_EQ(companies[0].id, QStringLiteral("c2"));
    EXPECT_EQ(companies[1].id, QStringLiteral("c1"));
}

TEST_F(SessionTest, CheckingThePasswordUsesASecondSessionAndLogsItOut) {
    const std::shared_ptr<kit::Session> session = signedIn();
    auth.onAuthorised([](const RecordedRequest &request) {
        return request.path == "/api/v1/auth/logout" ? ScriptedReply::empty(204)
                                                     : ScriptedReply::json(200, meJson);
    });
    // The password is tried by a complete sign-in with the same user name, followed by a logout:
    // three requests in all.
    run(check(session, QStringLiteral("secret")));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].path, "/api/v1/auth/login");
    EXPECT_TRUE(sameJson(sent[0].body, R"({"username":"sam","password":"secret"})"));
    EXPECT_EQ(sent[2].path, "/api/v1/auth/logout");
    // a2 belongs to the temporary session. A logout signed with a1 would end the session the user
    // is working in.
    EXPECT_EQ(sent[2].header("Authorization"), "Bearer a2");
    EXPECT_TRUE(session->signedIn());
    // The session checked stays signed in beside the temporary one: its next request goes once, with its
    // own token, and renews nothing.
    server.clear();
    run(readMe(session->client));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Bearer a1");

    // Now the login itself is refused. The server's code must come through unchanged, and a wrong
    // password must leave the existing session signed in.
    server.setHandler(
        [](const RecordedRequest &) { return ScriptedReply::error(401, "auth.invalidCredentials"); });
    const kit::ServerError *error = serverError(check(session, QStringLiteral("wrong")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, QStringLiteral("auth.invalidCredentials"));
    EXPECT_TRUE(session->signedIn());
}

TEST_F(SessionTest, AccountCallsSendTheirBodiesAndExpectNoContent) {
    const std::shared_ptr<kit::Session> session = signedIn();
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::empty(204); });
    run(deleteAccount(session));
    EXPECT_TRUE(sameJson(server.lastRequest().body,
                         R"({"currentPassword":"secret","closeWorkspaces":["w2"],"transfers":[]})"));

    // A 201 is a success, but not the empty 204 this call expects, so the outcome counts as
    // unknown instead of done.
    auth.onAuthorised([](const RecordedRequest &) { return ScriptedReply::json(201, "{}"); });
    // The exception is kept in a local because the pointer taken from it next is valid only while
    // the exception lives.
    const std::exception_ptr error = failure(changePassword(session));
    const auto *unexpected = api::errorAs<kit::ServerError>(error);
    ASSERT_TRUE(unexpected);
    EXPECT_EQ(unexpected->code, QStringLiteral("client.unanswered")) << "the password may have been changed";
    EXPECT_TRUE(sameJson(server.lastRequest().body, R"({"currentPassword":"old","newPassword":"new"})"));
}

} // namespace
