// The error middleware and the User-Agent middleware, over the loopback server and the real transport.
#include "AccountingKit/Middlewares.h"
#include "AccountingKit/ServerError.h"
#include "core/NetworkTransport.h"
#include "support/Async.h"
#include "support/LoopbackServer.h"
#include "support/Printing.h"

#include <QRegularExpression>

using namespace testing_support;

namespace {

// The client and the request are taken by value, so they live in the coroutine's frame while it is
// suspended. Callers pass temporaries such as client(), and a reference to one could dangle.
QCoro::Task<api::Reply> sendProbe(api::Client client, api::HttpRequest request) {
    api::Reply reply = co_await client.send(std::move(request), std::nullopt, QStringLiteral("probe"));
    co_return reply;
}

// A reply without a body gives empty bytes, the same as an empty body, which lets the 204 case be
// compared like the others.
QCoro::Task<QByteArray> readBody(api::Reply reply) {
    if (!reply.body)
        co_return QByteArray();
    const api::ByteStream body = *reply.body;
    QByteArray bytes = co_await body.collect();
    co_return bytes;
}

class MiddlewareTest : public ::testing::Test {
protected:
    LoopbackServer server;

    // An empty address means the test's own server; another one is passed just to reach a port
    // that refuses. Each call builds a new transport, so no connection or header state passes from
    // one probe to the next.
    api::Client client(QUrl url = {}) const {
        return api::Client(url.isEmpty() ? server.url() : url, api::Configuration{},
                           std::make_shared<api::NetworkTransport>(60),
                           {std::make_shared<kit::Device>(), std::make_shared<kit::ErrorMiddleware>()});
    }

    std::exception_ptr failureOf(api::HttpRequest request = {"GET", "/probe", {}}) {
        return failure(sendProbe(client(), std::move(request)));
    }
};

TEST_F(MiddlewareTest, SuccessRepliesPassWithTheirBodyUnread) {
    // Covers both ends of the success range. A 204 has no body by definition, so it needs its own
    // scripted reply and expects empty bytes.
    for (const int status : {200, 201, 204, 299}) {
        SCOPED_TRACE(status);
        server.clear();
        ScriptedReply reply =
            status == 204 ? ScriptedReply::empty(204) : ScriptedReply::json(status, "[1, 2]");
        server.enqueue(reply);
        const api::Reply received = run(sendProbe(client(), {"GET", "/probe", {}}));
        EXPECT_EQ(received.head.status, status);
        // The body is read here, after the middlewares are done with the reply; had one of them
        // consumed it, nothing would be left to compare.
        EXPECT_EQ(run(readBody(received)), status == 204 ? QByteArray() : QByteArray("[1, 2]"));
    }
}

TEST_F(MiddlewareTest, ErrorRepliesBecomeServerErrors) {
    struct Row {
        std::string name;
        ScriptedReply reply;
        kit::ServerError expected;
    };
    // Expected wherever the body is not a strict JSON object with a text `code` and an `args`
    // object holding only texts. Such a body is rejected as a whole: one numeric argument loses
    // the code too.
    const kit::ServerError generic(QStringLiteral("server.error"));
    ScriptedReply html = ScriptedReply::file("text/html", "<html><body>Bad gateway</body></html>");
    html.status = 502;
    ScriptedReply plain = ScriptedReply::file("text/plain", "notFound");
    plain.status = 404;
    // A 302 counts as an error reply like any other and is not followed: the body of the redirect
    // itself supplies the code, or the generic one if it has none.
    ScriptedReply redirect = ScriptedReply::json(302, R"({"code":"moved","args":{}})");
    redirect.headers = {{"Location", "https://elsewhere.example/"}};
    ScriptedReply bareRedirect = ScriptedReply::empty(302);
    bareRedirect.headers = {{"Location", "https://elsewhere.example/"}};
    // Both keys are required, so a code without args is generic, while an unknown key such as
    // "extra" does no harm. A byte order mark inside the code is part of the text and is kept, not
    // stripped.
    const std::vector<Row> rows = {
        {"code and empty args", ScriptedReply::error(404, "notFound"),
         kit::ServerError(QStringLiteral("notFound"))},
        {"args of texts",
         ScriptedReply::json(422,
                             R"({"code":"journal.unbalanced","args":{"line":"3","max":"10"},"extra":1})"),
         kit::ServerError(
             QStringLiteral("journal.unbalanced"),
             {{QStringLiteral("line"), QStringLiteral("3")}, {QStringLiteral("max"), QStringLiteral("10")}})},
        {"no args", ScriptedReply::json(422, R"({"code":"x.y"})"), generic},
        {"null args", ScriptedReply::json(422, R"({"code":"x.y","args":null})"), generic},
        {"args not an object", ScriptedReply::json(422, R"({"code":"x.y","args":["a"]})"), generic},
        {"an argument that is a number", ScriptedReply::json(409, R"({"code":"x.y","args":{"line":3}})"),
         generic},
        {"code not a text", ScriptedReply::json(400, R"({"code":7,"args":{}})"), generic},
        {"no code", ScriptedReply::json(400, R"({"args":{}})"), generic},
        {"empty object", ScriptedReply::json(400, "{}"), generic},
        {"array", ScriptedReply::json(400, R"([{"code":"x","args":{}}])"), generic},
        {"not JSON", ScriptedReply::json(400, R"({"code":"x","args":{})"), generic},
        // What Qt's parser let through: the user would see a code the server never sent.
        {"unknown escape", ScriptedReply::json(404, R"({"code":"not\qFound","args":{}})"), generic},
        {"raw control character", ScriptedReply::json(404, "{\"code\":\"notFound\x01\",\"args\":{}}"),
         generic},
        {"invalid UTF-8 after a backslash", ScriptedReply::json(404, "{\"code\":\"x\\\xff\",\"args\":{}}"),
         generic},
        {"number literal with a bare point", ScriptedReply::json(400, R"({"code":"x","args":{},"n":1.})"),
         generic},
        {"trailing text", ScriptedReply::json(400, R"({"code":"x","args":{}} x)"), generic},
        {"leading mark kept", ScriptedReply::json(404, "{\"code\":\"\xef\xbb\xbfnotFound\",\"args\":{}}"),
         kit::ServerError(QChar(0xFEFF) + QStringLiteral("notFound"))},
        {"plain text", plain, generic},
        {"HTML page", html, generic},
        {"no body", ScriptedReply::empty(500), generic},
        {"redirect with an error body", redirect, kit::ServerError(QStringLiteral("moved"))},
        {"redirect without body", bareRedirect, generic},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.clear();
        server.enqueue(row.reply);
        const std::exception_ptr error = failureOf();
        ASSERT_TRUE(api::errorAs<api::ClientError>(error)) << "the client wraps what the middleware raises";
        // Kept in a variable of its own, because serverError points into it and is read until the
        // end of the row.
        const std::exception_ptr underlying = api::unwrapClientError(error);
        const kit::ServerError *serverError = api::errorAs<kit::ServerError>(underlying);
        ASSERT_TRUE(serverError);
        EXPECT_EQ(serverError->code, row.expected.code);
        EXPECT_EQ(serverError->args, row.expected.args);
    }
}

TEST_F(MiddlewareTest, ErrorBodiesAreReadUpToOneMebibyte) {
    // The padding is spaces after a complete object, which JSON allows, so the size alone
    // separates the two cases. At 1,048,576 bytes the code is read. One byte more gives
    // server.error, which shows that a longer body is refused and not cut: cut at the limit, it
    // would still parse.
    const std::string head = R"({"code":"too.big","args":{}})";
    for (const size_t size : {size_t(1024 * 1024), size_t(1024 * 1024 + 1)}) {
        SCOPED_TRACE(size);
        server.clear();
        server.enqueue(ScriptedReply::json(400, head + std::string(size - head.size(), ' ')));
        const std::exception_ptr failed = failureOf();
        const std::exception_ptr underlying = api::unwrapClientError(failed);
        const kit::ServerError *error = api::errorAs<kit::ServerError>(underlying);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code,
                  size <= 1024 * 1024 ? QStringLiteral("too.big") : QStringLiteral("server.error"));
    }
}

TEST_F(MiddlewareTest, TransportFailuresPassUnchanged) {
    const std::exception_ptr error =
        failure(sendProbe(client(LoopbackServer::refusedUrl()), {"GET", "/probe", {}}));
    // No reply came, so the error middleware had nothing to translate. The client still wraps the
    // failure, and the transport's own error is found inside.
    const std::exception_ptr underlying = api::unwrapClientError(error);
    EXPECT_TRUE(api::errorAs<api::TransportError>(underlying));
}

TEST_F(MiddlewareTest, UserAgentReplacesAnyEarlierValue) {
    server.enqueue(ScriptedReply::json(200, "{}"));
    api::HttpRequest request{"GET", "/probe", {}};
    // Set by the caller before the middleware runs, so the value that arrives shows which of the
    // two wins.
    request.headers.set("User-Agent", "curl/8");
    run(sendProbe(client(), request));
    const RecordedRequest sent = server.lastRequest();
    EXPECT_EQ(sent.header("User-Agent"), kit::Device::userAgent().toStdString());
    // The compiled-in version, then the host name without spaces or non-ASCII characters.
    static const QRegularExpression shape(QStringLiteral(R"(^Mac/(?!dev )[^ ]+ \([\x21-\x7e]*\)$)"));
    // The pattern rejects the version "dev", so a build that was given no version fails here. The
    // host part may be empty but may not hold a space.
    EXPECT_TRUE(shape.match(kit::Device::userAgent()).hasMatch()) << kit::Device::userAgent().toStdString();
}

// The transport shares the last User-Agent between requests: each still goes with its own, repeated fields
// joined, and one that names none does not carry the last one's.
TEST_F(MiddlewareTest, EachRequestGoesWithItsOwnUserAgent) {
    // Without middlewares, the User-Agent on the wire comes from the request's own fields. One
    // client serves all the rows, since the state under test lives in its transport.
    const api::Client bare(server.url(), api::Configuration{}, std::make_shared<api::NetworkTransport>(60),
                           {});
    struct Row {
        std::vector<std::pair<QByteArray, QByteArray>> fields;
        std::optional<std::string> agent; // none: the last row's is not sent
    };
    // The order matters: the same agent twice, then a joined one, then none, then the first again.
    // The joined row also spells the name in two cases with another field between, and both values
    // must still end up in one header, in their order.
    const std::vector<Row> rows = {
        {{{"User-Agent", "one/1"}, {"Accept", "application/json"}}, "one/1"},
        {{{"User-Agent", "one/1"}}, "one/1"},
        {{{"user-agent", "two/2"}, {"Accept", "text/plain"}, {"User-Agent", "three/3"}}, "two/2, three/3"},
        {{{"Accept", "application/json"}}, std::nullopt},
        {{{"User-Agent", "one/1"}}, "one/1"},
    };
    std::optional<std::string> last;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.agent.value_or("none"));
        server.enqueue(ScriptedReply::json(200, "{}"));
        api::HttpRequest request{"GET", "/probe", {}};
        // append keeps both values of a repeated field, where set would leave just the last.
        for (const auto &[name, value] : row.fields)
            request.headers.append(name, value);
        run(sendProbe(bare, request));
        const RecordedRequest sent = server.lastRequest();
        // For a row without an agent the test does not demand that the header be missing, since
        // the network stack may add one of its own. It must just not be the last row's.
        if (row.agent)
            EXPECT_EQ(sent.header("User-Agent"), row.agent);
        else
            EXPECT_NE(sent.header("User-Agent"), last);
        // Checks the other fields as well: Accept must arrive when the row has it, and must not
        // linger from an earlier row when it does not.
        const std::optional<std::string> accept = sent.header("Accept");
        EXPECT_EQ(accept.has_value(), std::any_of(row.fields.begin(), row.fields.end(),
                                                  [](const auto &field) { return field.first == "Accept"; }));
        last = row.agent;
    }
}

TEST(UserAgentText, KeepsOnlyAsciiWithoutWhitespace) {
    struct Row {
        QString version;
        QString host;
        QString expected;
    };
    // Characters are dropped, not replaced, so the neighbours close up: "Front Desk’s Laptop"
    // becomes "FrontDesksLaptop", and the hyphens between the removed parts of the Café row remain
    // as "---". Tabs and line breaks go too, which keeps the text on one header line. An empty
    // host still leaves its brackets.
    const std::vector<Row> rows = {
        {QStringLiteral("2.4"), QStringLiteral("front-desk.local"),
         QStringLiteral("Mac/2.4 (front-desk.local)")},
        {QStringLiteral("dev"), QStringLiteral("Front Desk\u2019s Laptop.local"),
         QStringLiteral("Mac/dev (FrontDesksLaptop.local)")},
        {QStringLiteral("1.0"), QString(), QStringLiteral("Mac/1.0 ()")},
        {QStringLiteral("1.0"), QStringLiteral("a\tb\r\nc\u00a0d\u2003e"), QStringLiteral("Mac/1.0 (abcde)")},
        {QStringLiteral("1.0"), QStringLiteral("Caf\u00e9-\u0645\u0643\u062a\u0628-\U0001F600-\uFFFD.lan"),
         QStringLiteral("Mac/1.0 (Caf---.lan)")},
        // A letter with a combining accent, or a digit made a keycap, is one character and not ASCII.
        {QStringLiteral("1.0"), QStringLiteral("Cafe\u0301-1\uFE0F\u20E3-desk"),
         QStringLiteral("Mac/1.0 (Caf--desk)")},
    };
    // In the last row the plain "e" and "1" disappear together with the marks attached to them,
    // giving "Caf--desk". Filtering one code point at a time would leave "Cafe-1-desk".
    for (const Row &row : rows)
        EXPECT_EQ(kit::Device::userAgentText(row.version, row.host), row.expected) << row.host.toStdString();
}

} // namespace
