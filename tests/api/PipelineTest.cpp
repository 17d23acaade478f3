// The request pipeline over the loopback server: how requests are written, how replies become cases,
// and how failures are reported.
#include "core/Pipeline.h"
#include "accounts/Operations.h"
#include "auth/Operations.h"
#include "records/Shared.h"
#include "support/ApiFixture.h"

#include <QJsonDocument>
#include <QTimeZone>

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

// Adds nothing to ApiFixture but a suite name. The tests share one pattern: script a reply with
// server.enqueue, run the call, then look at the outcome and at server.lastRequest(). The reply
// has to be queued before the call runs.
class PipelineTest : public ApiFixture {};

const std::string meJson = R"({"id":"u1","username":"sam","displayName":"Sam","language":"ar",)"
                           R"("isPlatformAdmin":false,"workspaces":[]})";
// Fits the login record in full, including a readable expiresAt, so a test that serves it can fail
// just for the reason it is about. The decoding test further down swaps in an unreadable time.
const std::string loginResultJson =
    R"({"accessToken":"a1","expiresAt":"2026-12-18T10:00:00.000Z","refreshToken":"r1"})";

// A middleware that records the order it sees requests in, and can fail.
class Recorder final : public api::Middleware {
public:
    // The log is borrowed, not owned: it must outlive the recorder and any call running through
    // it. Several recorders are given the same list, so their entries interleave in the order
    // things happened.
    Recorder(QString name, QStringList *log, bool fail = false)
        : label(std::move(name)), log(log), fail(fail) {}
    QString name() const override { return label; }
    // The arguments are taken by value, so they live in the coroutine's frame and stay valid
    // across the co_await below. They are then moved on to the next step.
    QCoro::Task<api::Reply> intercept(api::HttpRequest request, std::optional<api::ByteStream> body,
                                      QUrl baseUrl, QString operationId, api::Next next) override {
        // Logged before the failure check, so a refusing recorder still leaves its entry on the
        // way out.
        log->append(label + QStringLiteral(">") + operationId);
        // Throwing ahead of next means that nothing further down the chain runs, which is what
        // lets the failure test expect a request count of zero.
        if (fail)
            throw std::runtime_error("refused");
        // Appends instead of replacing, so each recorder in a chain leaves its own value. The
        // server then sees the labels in the order the recorders ran.
        request.headers.append("X-Seen", label.toUtf8());
        api::Reply reply = co_await next(std::move(request), std::move(body), std::move(baseUrl));
        // Runs once the reply has come back through the inner steps. If next throws, this entry is
        // missing.
        log->append(label + QStringLiteral("<"));
        co_return reply;
    }

private:
    QString label;
    QStringList *log;
    bool fail;
};

TEST_F(PipelineTest, PathParametersAreEscapedByteByByte) {
    struct Row {
        QString userId;
        std::string path;
    };
    // A slash inside a value becomes %2F and so cannot open a new segment, and a space becomes
    // %20, not a plus. The letter é is two bytes in UTF-8 and gives two escapes, %C3%A9. Letters,
    // digits and the four marks - . _ ~ pass unchanged.
    const std::vector<Row> rows = {
        {QStringLiteral("a/b c"), "/api/v1/platform/users/a%2Fb%20c/reset-password"},
        {QStringLiteral("a b/c"), "/api/v1/platform/users/a%20b%2Fc/reset-password"},
        {QStringLiteral("Az09-._~"), "/api/v1/platform/users/Az09-._~/reset-password"},
        {QStringLiteral("é:?#%&+"), "/api/v1/platform/users/%C3%A9%3A%3F%23%25%26%2B/reset-password"},
    };
    for (const Row &row : rows) {
        server.enqueue(ScriptedReply::empty(204));
        const auto out = run(
            outputOf(client(), &api::Client::resetUserPassword,
                     Ops::ResetUserPassword::Input{.path = {row.userId}, .body = {{QStringLiteral("x")}}}));
        EXPECT_TRUE(out.holds<Ops::ResetUserPassword::Output::NoContent>());
        EXPECT_EQ(server.lastRequest().target, row.path);
    }
}

// "." and ".." would be resolved as dot segments on the way out ("accounts/a1/branches/.." is the
// account itself), so they are refused before anything is sent; any other text stays one segment.
TEST_F(PipelineTest, DotSegmentParametersAreRefusedBeforeSending) {
    const auto deleteBranch = [&](const char *accountId, const char *branchId) {
        return outputOf(client(), &api::Client::deletePartyBranch,
                        Ops::DeletePartyBranch::Input{.path = {QStringLiteral("w1"), QStringLiteral("c1"),
                                                               QString::fromUtf8(accountId),
                                                               QString::fromUtf8(branchId)}});
    };
    struct Refused {
        const char *accountId;
        const char *branchId;
        const char *parameter;
    };
    // The third value names the parameter the error must blame. The last row puts the dots in
    // accountId beside a good branchId, so the check has to cover the parameters in the middle of
    // the path as well as the last one.
    for (const Refused &row :
         std::vector<Refused>{{"a1", "..", "branchId"}, {"a1", ".", "branchId"}, {"..", "b1", "accountId"}}) {
        SCOPED_TRACE(row.branchId);
        const std::exception_ptr error = failure(deleteBranch(row.accountId, row.branchId));
        const auto *clientError = api::errorAs<api::ClientError>(error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::serializer);
        EXPECT_EQ(clientError->operationId, QStringLiteral("deletePartyBranch"));
        // The path is refused while the request is still being written, so there is none to
        // attach. The middleware failure further down, raised after that step, does carry one.
        EXPECT_FALSE(clientError->request.has_value());
        // The outer error tells the stage and the operation; the precise reason is nested in
        // underlying and has to be looked up by type.
        const auto *dots = api::errorAs<api::DotSegmentParameter>(clientError->underlying);
        ASSERT_NE(dots, nullptr);
        EXPECT_EQ(dots->operationId, QStringLiteral("deletePartyBranch"));
        EXPECT_EQ(dots->parameter, QString::fromLatin1(row.parameter));
    }
    // Has to stand before the accepted values below, since each of those reaches the server and
    // raises the count.
    EXPECT_EQ(server.requestCount(), 0u);

    // Three dots, or a dot beside a letter, are ordinary text. The last value is already escaped
    // dots: its percent signs are escaped again, giving %252E%252E, so decoding once yields the
    // text %2E%2E and not a dot segment.
    for (const char *branchId : {"...", ".a", "a.", "%2E%2E"}) {
        server.enqueue(ScriptedReply::empty(204));
        EXPECT_TRUE(run(deleteBranch("a1", branchId)).holds<Ops::DeletePartyBranch::Output::NoContent>());
        EXPECT_EQ(server.lastRequest().target, "/api/v1/workspaces/w1/companies/c1/accounts/a1/branches/" +
                                                   api::escape(QString::fromUtf8(branchId)).toStdString());
    }
}

TEST_F(PipelineTest, RenderingFillsPlaceholdersInOrderAndIgnoresSpareParameters) {
    EXPECT_EQ(api::renderPath("/a/{}/b/{}", {QStringLiteral("x"), QStringLiteral("y/z")}), "/a/x/b/y%2Fz");
    // The first value is itself a pair of braces. It comes out as %7B%7D and is not taken for a
    // placeholder, otherwise the spare q would have filled it.
    EXPECT_EQ(api::renderPath("/a/{}", {QStringLiteral("{}"), QStringLiteral("q")}), "/a/%7B%7D");
}

// Holds one field of each kind a query can carry: an unset optional, text, a flag, two integer
// widths, a list, a time and an enumeration.
struct QueryProbe {
    std::optional<QString> absent;
    QString text;
    bool flag = false;
    qint32 small = 0;
    qint64 big = 0;
    QList<QString> itemIds;
    QDateTime at;
    S::ItemListKind kind{};
    // The order of this list is the order of the items in the query, and the names are the keys,
    // so renaming or moving a field changes the expected text below.
    API_FIELDS(QueryProbe, absent, text, flag, small, big, itemIds, at, kind)
};

TEST_F(PipelineTest, QueryItemsUseFormStyleExploded) {
    QByteArray path("/p");
    // The large number is 2 to the power 53 plus 1, which a double cannot hold; a detour through
    // one would print a final 2 instead of 3. The 12 milliseconds check padding, since they must
    // appear as .012.
    const QueryProbe query{std::nullopt,
                           QStringLiteral("a b&c"),
                           true,
                           -7,
                           9007199254740993LL,
                           {QStringLiteral("a"), QStringLiteral("b")},
                           QDateTime(QDate(2024, 3, 1), QTime(9, 5, 7, 12), Qt::UTC),
                           S::ItemListKind::_type};
    // Writes onto the end of path in place. The unset first field leaves no trace, so the question
    // mark goes in front of text, the first item really written. The two ids repeat their key, and
    // _type travels as plain type.
    api::appendQuery(path, query, api::CodingContext{});
    EXPECT_EQ(path, "/p?text=a%20b%26c&flag=true&small=-7&big=9007199254740993&itemIds=a&itemIds=b"
                    "&at=2024-03-01T09%3A05%3A07.012Z&kind=type");
}

TEST_F(PipelineTest, AcceptHeaderListsEntriesWithQualities) {
    using Headers = Ops::Login::Input::Headers;
    // With no entries given, the header falls back to the type the operation can read.
    EXPECT_EQ(Headers{}.acceptHeader(), "application/json");
    const auto json = Ops::Login::AcceptableContentType::json();
    // Qualities are held in thousandths: 500 prints as q=0.500 and 5 as q=0.005, padded to three
    // digits. The full 1000 is left out altogether.
    EXPECT_EQ((Headers{{{json, 500}}}.acceptHeader()), "application/json; q=0.500");
    EXPECT_EQ(
        (Headers{{{json, 1000}, {Ops::Login::AcceptableContentType::other(QStringLiteral("text/plain")), 5}}}
             .acceptHeader()),
        "application/json, text/plain; q=0.005");
}

TEST_F(PipelineTest, JsonBodiesArePrettySortedWithEscapedSlashesAndLength) {
    struct Row {
        const char *name;
        api::Configuration configuration;
        std::string body;
    };
    // The input names the user first, yet password leads in the expected text, so keys are sorted.
    // The quote is escaped in each row, while the slash is escaped unless slashesUnescaped is set.
    // The pretty form ends in a newline that counts towards the length; the compact form has none.
    const std::vector<Row> rows = {
        {"the session's options", {}, "{\n    \"password\": \"p\\\"w\",\n    \"username\": \"z\\/u\"\n}\n"},
        {"not pretty-printed", {.prettyPrinted = false}, R"({"password":"p\"w","username":"z\/u"})"},
        {"slashes unescaped",
         {.slashesUnescaped = true},
         "{\n    \"password\": \"p\\\"w\",\n    \"username\": \"z/u\"\n}\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.enqueue(ScriptedReply::json(200, loginResultJson));
        // The configuration is handed over when the client is constructed, so each row needs a
        // client of its own.
        run(outputOf(api::Client(server.url(), row.configuration, transport, {}), &api::Client::login,
                     Ops::Login::Input{.body = {{QStringLiteral("z/u"), QStringLiteral("p\"w")}}}));
        const RecordedRequest request = server.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.body, row.body);
        EXPECT_EQ(request.header("Content-Type"), std::string("application/json; charset=utf-8"));
        // Compared with the size of the body that arrived, so a length taken before escaping or
        // without the closing newline would fail.
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        EXPECT_EQ(request.header("Accept"), std::string("application/json"));
    }
}

TEST_F(PipelineTest, StatusesMapToTheirCases) {
    struct Row {
        int status;
        std::string login;  // case for an operation answering 200
        std::string logout; // case for an operation answering 204
    };
    // Login documents 200 and logout 204, so those two rows mirror each other. A success status
    // belonging to the other operation is undocumented, just as 201, 202 and 302 are for both.
    const std::vector<Row> rows = {
        {200, "ok", "undocumented"},
        {204, "undocumented", "noContent"},
        {201, "undocumented", "undocumented"},
        {202, "undocumented", "undocumented"},
        {302, "undocumented", "undocumented"},
        {400, "badRequest", "badRequest"},
        {401, "unauthorized", "unauthorized"},
        {402, "undocumented", "undocumented"},
        {403, "forbidden", "forbidden"},
        {404, "notFound", "notFound"},
        {409, "conflict", "conflict"},
        {422, "unprocessableContent", "unprocessableContent"},
        {429, "tooManyRequests", "tooManyRequests"},
        {500, "internalServerError", "internalServerError"},
        {503, "undocumented", "undocumented"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.status);
        // Picks the statuses whose body is decoded as an error record. 402 and 503 are also 400 or
        // above but undocumented, so they get the plain text instead.
        const bool error = row.status >= 400 && row.login != "undocumented";
        auto reply = [&] {
            if (error)
                return ScriptedReply::error(row.status, "x.y");
            if (row.status == 200)
                return ScriptedReply::json(200, loginResultJson);
            // This text is not valid JSON although it is labelled as such. The rows served it
            // still reach their case, which shows that neither undocumented nor noContent decodes
            // the body.
            return ScriptedReply::json(row.status, "whatever");
        };
        // A reply serves one request, so it is queued again for logout below.
        server.enqueue(reply());
        EXPECT_EQ(run(caseOf(client(), &api::Client::login, Ops::Login::Input{})).toStdString(), row.login);
        server.enqueue(reply());
        // The outcome is kept with its error beside its value, so a failure can be reported with
        // the row's status. The value is read after the assertion has ruled an error out.
        const auto logoutCase = settle(caseOf(client(), &api::Client::logout, Ops::Logout::Input{}));
        ASSERT_FALSE(logoutCase->error) << row.status;
        EXPECT_EQ(logoutCase->value->toStdString(), row.logout);
    }
}

TEST_F(PipelineTest, ErrorCasesCarryTheApiError) {
    server.enqueue(ScriptedReply::json(401, R"({"code":"auth.bad","args":{"user":"u"},"message":"x"})"));
    const auto out = run(outputOf(client(), &api::Client::login, Ops::Login::Input{}));
    // The reply also carries a message, which has no place in this expected value. The comparison
    // must hold regardless, so the extra key neither fails the decoding nor leaks into the record.
    const S::ApiError expected{QStringLiteral("auth.bad"), {{{QStringLiteral("user"), QStringLiteral("u")}}}};
    EXPECT_EQ(out.unauthorized().body.json, expected);
}

TEST_F(PipelineTest, UndocumentedKeepsHeadersAndTheUnreadBody) {
    // 201 is not documented for login, and the body is not JSON despite its label, so an attempt
    // to decode it would fail the call.
    ScriptedReply reply = ScriptedReply::json(201, "created!");
    reply.headers = {{"X-Thing", "1"}};
    server.enqueue(reply);
    const auto out = run(outputOf(client(), &api::Client::login, Ops::Login::Input{}));
    const auto &undocumented = std::get<Ops::Login::Output::Undocumented>(out.value);
    EXPECT_EQ(undocumented.statusCode, 201);
    // Sent as X-Thing and looked up in lower case, so header names must match whatever their case.
    EXPECT_EQ(undocumented.payload.headerFields.value("x-thing"), QByteArray("1"));
    ASSERT_TRUE(undocumented.payload.body);
    // Reading is a second, separate run: the call has already finished and handed its case over
    // with the stream still unread.
    EXPECT_EQ(run(undocumented.payload.body->collect()), QByteArray("created!"));
}

TEST_F(PipelineTest, ReplyContentTypesAreChosenByScore) {
    struct Row {
        std::optional<std::string> contentType;
        bool accepted;
    };
    // A missing or unparsable type is given the benefit of the doubt, and wildcards match. A
    // well-formed type that differs is refused, even application/problem+json: the +json ending
    // does not make it application/json.
    const std::vector<Row> rows = {
        {std::nullopt, true},
        {"application/json", true},
        {"Application/JSON; charset=utf-8", true},
        {"*/*", true},
        {"application/*", true},
        {"not a type", true},
        {"text/html", false},
        {"application/problem+json", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.contentType.value_or("(none)"));
        ScriptedReply reply = ScriptedReply::json(200, loginResultJson);
        reply.contentType = row.contentType;
        server.enqueue(reply);
        // Null when the call succeeded, so comparing it with null gives the accepted flag
        // directly.
        const std::exception_ptr error = failure(caseOf(client(), &api::Client::login, Ops::Login::Input{}));
        EXPECT_EQ(error == nullptr, row.accepted);
        if (error) {
            const auto *clientError = api::errorAs<api::ClientError>(error);
            ASSERT_NE(clientError, nullptr);
            EXPECT_EQ(clientError->stage, api::ClientError::Stage::deserializer);
            EXPECT_NE(api::errorAs<api::UnacceptableContentType>(clientError->underlying), nullptr);
        }
    }
    // The result is an index into the offered list. With no type to go by, the first entry wins.
    EXPECT_EQ(
        api::chooseContentType(std::nullopt, {QStringLiteral("application/pdf"), QStringLiteral("text/csv")}),
        0);
    // The exact entry at index 2 beats the wildcard at index 1 although it is listed later, so the
    // score counts before the order.
    EXPECT_EQ(api::chooseContentType(
                  QByteArray("text/csv"),
                  {QStringLiteral("application/pdf"), QStringLiteral("text/*"), QStringLiteral("text/csv")}),
              2);
    EXPECT_EQ(api::chooseContentType(QByteArray("text/csv; header=present"),
                                     {QStringLiteral("text/csv; header=absent"), QStringLiteral("*/*")}),
              1);
}

TEST_F(PipelineTest, NoContentRepliesAreNotRead) {
    ScriptedReply reply = ScriptedReply::empty(204);
    server.enqueue(reply);
    const auto out = run(outputOf(client(), &api::Client::logout, Ops::Logout::Input{}));
    EXPECT_EQ(out, Ops::Logout::Output::makeNoContent());
    EXPECT_EQ(server.lastRequest().body, "");
    // Logout sends no body, so the request must not announce a type for one either.
    EXPECT_EQ(server.lastRequest().header("Content-Type"), std::nullopt);
}

TEST_F(PipelineTest, ServerUrlPathStandsInFrontOfTheOperationPath) {
    server.enqueue(ScriptedReply::json(200, meJson));
    QUrl base = server.url();
    base.setPath(QStringLiteral("/tenant/x"));
    // The expected target carries no trace of this query, so just the path of the server URL is
    // kept and put in front.
    base.setQuery(QStringLiteral("dropped=1"));
    const api::Client prefixed(base, {}, transport, {});
    run(caseOf(prefixed, &api::Client::me, Ops::Me::Input{}));
    EXPECT_EQ(server.lastRequest().target, "/tenant/x/api/v1/auth/me");
}

TEST_F(PipelineTest, MiddlewaresRunInOrderOutAndInReverseBack) {
    // Shared by both recorders and declared ahead of them, so it is still there when they write to
    // it.
    QStringList log;
    auto first = std::make_shared<Recorder>(QStringLiteral("A"), &log);
    auto second = std::make_shared<Recorder>(QStringLiteral("B"), &log);
    server.enqueue(ScriptedReply::json(200, meJson));
    run(caseOf(client({first, second}), &api::Client::me, Ops::Me::Input{}));
    // The first middleware in the list is the outermost: it sees the request first and the reply
    // last.
    EXPECT_EQ(log, (QStringList{QStringLiteral("A>me"), QStringLiteral("B>me"), QStringLiteral("B<"),
                                QStringLiteral("A<")}));
    EXPECT_EQ(server.lastRequest().header("X-Seen"), std::string("A, B"));
}

TEST_F(PipelineTest, FailuresNameTheirStage) {
    QStringList log;
    // A middleware that raises: its own error underneath, and nothing sent.
    {
        // The third argument makes this recorder throw before it passes the request on.
        auto refusing = std::make_shared<Recorder>(QStringLiteral("Refusing"), &log, true);
        const std::exception_ptr error =
            failure(caseOf(client({refusing}), &api::Client::me, Ops::Me::Input{}));
        const auto *clientError = api::errorAs<api::ClientError>(error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::middleware);
        // The description has to name the middleware, so that with several in the chain it is
        // clear which one failed.
        EXPECT_TRUE(clientError->causeDescription.contains(QStringLiteral("Refusing")));
        EXPECT_EQ(clientError->operationId, QStringLiteral("me"));
        EXPECT_TRUE(clientError->request.has_value());
        // The error that was thrown stays reachable by its own type beneath the client's wrapper.
        EXPECT_NE(api::errorAs<std::runtime_error>(clientError->underlying), nullptr);
        EXPECT_EQ(server.requestCount(), 0u);
    }
    // Nobody listening: a transport failure.
    {
        const api::Client nowhere(LoopbackServer::refusedUrl(), {}, transport, {});
        const std::exception_ptr error = failure(caseOf(nowhere, &api::Client::me, Ops::Me::Input{}));
        const auto *clientError = api::errorAs<api::ClientError>(error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::transport);
        const auto *transportError = api::errorAs<api::TransportError>(clientError->underlying);
        ASSERT_NE(transportError, nullptr);
        EXPECT_EQ(transportError->kind, api::TransportError::Kind::connection);
    }
    // A body that does not fit the record: the decoding error, with the response attached.
    {
        // The JSON is well formed and two of its three values are fine; just the time cannot be
        // read. The decoding error can therefore point at expiresAt alone.
        server.enqueue(
            ScriptedReply::json(200, R"({"accessToken":"a","expiresAt":"yesterday","refreshToken":"r"})"));
        const std::exception_ptr error = failure(caseOf(client(), &api::Client::login, Ops::Login::Input{}));
        const auto *clientError = api::errorAs<api::ClientError>(error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::deserializer);
        ASSERT_TRUE(clientError->response.has_value());
        EXPECT_EQ(clientError->response->status, 200);
        const auto *decoding = api::errorAs<api::DecodingError>(clientError->underlying);
        ASSERT_NE(decoding, nullptr);
        EXPECT_EQ(decoding->path, QStringLiteral("expiresAt"));
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so
        // this checks that the input attached to the error is the login input itself.
        EXPECT_TRUE(std::any_cast<Ops::Login::Input>(&clientError->input) != nullptr);
    }
    // A documented body that is missing.
    {
        // Me documents a body for 200, so an empty reply is a failure here, unlike the 204 replies
        // above.
        server.enqueue(ScriptedReply::empty(200));
        const std::exception_ptr error = failure(caseOf(client(), &api::Client::me, Ops::Me::Input{}));
        const auto *clientError = api::errorAs<api::ClientError>(error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_NE(api::errorAs<api::MissingResponseBody>(clientError->underlying), nullptr);
    }
}

TEST_F(PipelineTest, RedirectsReachTheClientAsTheyAre) {
    ScriptedReply reply = ScriptedReply::empty(302);
    reply.headers = {{"Location", "/elsewhere"}};
    server.enqueue(reply);
    EXPECT_EQ(run(caseOf(client(), &api::Client::me, Ops::Me::Input{})).toStdString(), "undocumented");
    // Following the Location header would show up as a second request, so a count of one proves
    // the redirect was left alone.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(PipelineTest, ByteStreamsStreamAndEnforceLimitsAsTheyRead) {
    // 3,145,745 bytes in all. The odd 17 keeps the size from being a multiple of any larger power
    // of two, so a short last piece must not be lost.
    const std::string big(3 * 1024 * 1024 + 17, 'x');
    // Read whole.
    server.enqueue(ScriptedReply::json(201, big));
    // Me does not document 201, and this is how the test gets hold of a raw stream: an
    // undocumented case hands its body over unread.
    auto out = run(outputOf(client(), &api::Client::me, Ops::Me::Input{}));
    auto body = std::get<Ops::Me::Output::Undocumented>(out.value).payload.body;
    ASSERT_TRUE(body);
    EXPECT_EQ(run(body->collect()).size(), qsizetype(big.size()));
    // Refused as soon as the known length passes the limit.
    server.enqueue(ScriptedReply::json(201, big));
    out = run(outputOf(client(), &api::Client::me, Ops::Me::Input{}));
    body = std::get<Ops::Me::Output::Undocumented>(out.value).payload.body;
    // The limit of 1024 lies far below the 3,145,745 bytes announced.
    const std::exception_ptr error = failure(body->collect(1024));
    EXPECT_NE(api::errorAs<api::TooManyBytes>(error), nullptr);
    // A connection dropped while the body streams in is a transport failure of the read.
    ScriptedReply dropped = ScriptedReply::json(201, big);
    dropped.dropAfter = 1000;
    server.enqueue(dropped);
    // This call still succeeds, because the status and headers arrive before the connection is
    // cut. The failure must surface in the later read of the body, where the caller has to be
    // ready for it.
    out = run(outputOf(client(), &api::Client::me, Ops::Me::Input{}));
    body = std::get<Ops::Me::Output::Undocumented>(out.value).payload.body;
    ASSERT_TRUE(body);
    const std::exception_ptr cut = failure(body->collect());
    EXPECT_NE(api::errorAs<api::TransportError>(cut), nullptr);
}

} // namespace
