// The transport against a peer that misbehaves at the socket: a server that reads a request and closes
// the connection without answering; the replies whose body holds no bytes; a body read slowly.
#include "auth/Operations.h"
#include "company/Operations.h"
#include "invoices/Operations.h"
#include "support/ApiFixture.h"
#include "support/LoopbackServer.h"
#include "support/RawServer.h"

#include <qcoro/qcorotimer.h>

using namespace testing_support;
namespace Ops = Operations;

namespace {

const std::string meJson = R"({"id":"u1","username":"sam","displayName":"Sam","language":"ar",)"
                           R"("isPlatformAdmin":false,"workspaces":[]})";

QCoro::Task<QString> resetPassword(api::Client client) {
    return caseOf(
        client, &api::Client::resetUserPassword,
        Ops::ResetUserPassword::Input{.path = {QStringLiteral("u1")}, .body = {{QStringLiteral("x")}}});
}
QCoro::Task<QString> logout(api::Client client) {
    return caseOf(client, &api::Client::logout, Ops::Logout::Input{});
}
QCoro::Task<QString> setLanguage(api::Client client) {
    return caseOf(client, &api::Client::setLanguage,
                  Ops::SetLanguage::Input{.body = {{QStringLiteral("en")}}});
}
QCoro::Task<QString> readMe(api::Client client) {
    return caseOf(client, &api::Client::me, Ops::Me::Input{});
}

// Reads the user, which leaves the connection open, then makes the call on it.
QCoro::Task<QString> readMeThen(api::Client client, OperationCall then) {
    const QString first = co_await readMe(client);
    if (first != QLatin1StringView("ok"))
        co_return first;
    const QString second = co_await then(std::move(client));
    co_return second;
}

TEST(TransportTest, AWriteIsNeverSentTwiceWhenTheServerClosesWithoutAnswering) {
    struct Row {
        const char *name;
        OperationCall call;
        bool reused; // a request answered first on the same connection, kept alive
        bool write;
    };
    const std::vector<Row> rows = {
        {"POST with a body, fresh connection", resetPassword, false, true},
        {"POST with a body, kept-alive connection", resetPassword, true, true},
        {"POST without a body, kept-alive connection", logout, true, true},
        // Reads and replacements may be sent again, as Qt does.
        {"GET, fresh connection", readMe, false, false},
        {"PUT, kept-alive connection", setLanguage, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const int closing = row.reused ? 1 : 0; // the request, on the first connection, left unanswered
        RawServer server([&](const RawRequest &request) -> std::optional<std::string> {
            if (request.connection == 0 && request.onConnection == closing)
                return std::nullopt;
            if (request.method == "GET")
                return RawServer::reply(200, "application/json", meJson);
            return std::string("HTTP/1.1 204 No Content\r\n\r\n");
        });
        const api::Client client(server.url(), {}, std::make_shared<api::NetworkTransport>(60), {});
        const auto outcome = settle(row.reused ? readMeThen(client, row.call) : row.call(client));

        const std::vector<RawRequest> seen = server.requests();
        const auto last = seen.empty() ? std::string() : seen.back().method;
        if (!row.write) {
            EXPECT_EQ(outcome->error, nullptr);
            EXPECT_EQ(seen.size(), size_t(closing) + 2);
            continue;
        }
        ASSERT_EQ(seen.size(), size_t(closing) + 1);
        EXPECT_EQ(last, "POST");
        EXPECT_EQ(seen.back().connection, 0);
        const auto *clientError = api::errorAs<api::ClientError>(outcome->error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::transport);
        const auto *transportError = api::errorAs<api::TransportError>(clientError->underlying);
        ASSERT_NE(transportError, nullptr);
        EXPECT_EQ(transportError->kind, api::TransportError::Kind::unanswered);
    }
}

TEST(TransportTest, AWriteAnsweredOnAKeptAliveConnectionSendsItsBodyOnce) {
    RawServer server([](const RawRequest &request) -> std::optional<std::string> {
        if (request.method == "GET")
            return RawServer::reply(200, "application/json", meJson);
        return std::string("HTTP/1.1 204 No Content\r\n\r\n");
    });
    const api::Client client(server.url(), {}, std::make_shared<api::NetworkTransport>(60), {});
    EXPECT_EQ(run(readMeThen(client, resetPassword)).toStdString(), "noContent");
    EXPECT_EQ(run(readMeThen(client, resetPassword)).toStdString(), "noContent");
    const std::vector<RawRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back().connection, 0);
    EXPECT_EQ(seen.back().onConnection, 3);
    EXPECT_NE(seen.back().body.find("\"newPassword\""), std::string::npos) << seen.back().body;
}

// The bytes of a reply straight from the transport, or none when it has no body.
QCoro::Task<std::optional<QByteArray>> bodyOf(std::shared_ptr<api::NetworkTransport> transport,
                                              QByteArray method, QUrl url) {
    api::HttpRequest request{.method = std::move(method), .path = "/probe", .headers = {}};
    const api::Reply reply =
        co_await transport->send(std::move(request), std::nullopt, std::move(url), QStringLiteral("probe"));
    if (!reply.body)
        co_return std::nullopt;
    QByteArray bytes = co_await reply.body->collect();
    co_return bytes;
}

template <class Input, class Output>
QCoro::Task<QByteArray> downloaded(api::Client client,
                                   QCoro::Task<Output> (api::Client::*method)(Input) const, Input input) {
    const Output output = co_await (client.*method)(std::move(input));
    QByteArray bytes = co_await output.ok().body.binary.collect();
    co_return bytes;
}

// A reply that declares a length of 0 has a body with no bytes, so an empty file downloads as an empty
// file; a 204, a 304 and the answer to a HEAD have none, whatever length they declare.
TEST(TransportTest, ABodyOfNoBytesIsEmptyAndNoBodyStaysAbsent) {
    struct Row {
        const char *name;
        QByteArray method;
        std::string reply;
        std::optional<QByteArray> body; // absent: the reply has no body
    };
    const std::vector<Row> rows = {
        {"200 declaring no bytes", "GET", RawServer::reply(200, "application/octet-stream", ""),
         QByteArray()},
        {"200 with bytes", "GET", RawServer::reply(200, "application/octet-stream", "%PDF"),
         QByteArray("%PDF")},
        {"204", "DELETE", "HTTP/1.1 204 No Content\r\n\r\n", std::nullopt},
        {"304", "GET", "HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\n\r\n", std::nullopt},
        {"HEAD", "HEAD", RawServer::reply(200, "application/octet-stream", ""), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RawServer server([&](const RawRequest &) -> std::optional<std::string> { return row.reply; });
        const std::optional<QByteArray> body =
            run(bodyOf(std::make_shared<api::NetworkTransport>(60), row.method, server.url()));
        EXPECT_EQ(body, row.body);
    }

    // Through the operations: an empty attachment is an empty file, not a failed download.
    RawServer server([](const RawRequest &) -> std::optional<std::string> {
        return RawServer::reply(200, "application/octet-stream", "");
    });
    const api::Client client(server.url(), {}, std::make_shared<api::NetworkTransport>(60), {});
    const QString w = QStringLiteral("w1"), c = QStringLiteral("c1");
    EXPECT_EQ(run(downloaded(client, &api::Client::getInvoiceAttachment,
                             Ops::GetInvoiceAttachment::Input{
                                 .path = {w, c, QStringLiteral("i1"), QStringLiteral("at1")}})),
              QByteArray());
    EXPECT_EQ(run(downloaded(client, &api::Client::openAttachment,
                             Ops::OpenAttachment::Input{.path = {w, c, QStringLiteral("at1")}})),
              QByteArray());
    EXPECT_EQ(server.requests().size(), 2u);
}

// A JSON reply is read under the client's cap, however it arrives; past it the read stops at once, so
// none of these replies, which never end, holds the call back.
TEST(TransportTest, AJsonReplyPastItsCapFailsWithoutReadingOn) {
    const qint64 cap = qint64(meJson.size());
    const std::string longer = meJson + " ";
    const auto chunk = [](const std::string &bytes) {
        return QByteArray::number(qsizetype(bytes.size()), 16).toStdString() + "\r\n" + bytes + "\r\n";
    };
    const QByteArray zlib = qCompress(QByteArray::fromStdString(longer)).mid(4); // less Qt's length prefix
    const std::string deflated(zlib.constData(), size_t(zlib.size()));
    const std::string json = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    struct Row {
        const char *name;
        std::string reply;
        bool read;
    };
    const std::vector<Row> rows = {
        {"exactly the cap", RawServer::reply(200, "application/json", meJson), true},
        {"declared past it", json + "Content-Length: 100000000\r\n\r\n" + longer, false},
        {"chunked", json + "Transfer-Encoding: chunked\r\n\r\n" + chunk(longer), false},
        {"compressed",
         json + "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(deflated), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        RawServer server([&](const RawRequest &) -> std::optional<std::string> { return row.reply; });
        api::Configuration configuration;
        configuration.jsonReplyMaxBytes = cap;
        const api::Client client(server.url(), configuration, std::make_shared<api::NetworkTransport>(60),
                                 {});
        const std::shared_ptr<Outcome<QString>> outcome = settle(readMe(client));
        if (row.read) {
            EXPECT_EQ(outcome->value, QStringLiteral("ok"));
            continue;
        }
        const auto *clientError = api::errorAs<api::ClientError>(outcome->error);
        ASSERT_NE(clientError, nullptr);
        EXPECT_EQ(clientError->stage, api::ClientError::Stage::deserializer);
        const auto *tooLarge = api::errorAs<api::ReplyTooLarge>(clientError->underlying);
        ASSERT_NE(tooLarge, nullptr);
        EXPECT_EQ(tooLarge->limit, cap);
    }
}

// Reads a body a chunk at a time, pausing after each, once the transport that fetched it is gone.
QCoro::Task<QByteArray> readSlowly(QUrl url) {
    std::optional<api::ByteStream> body;
    {
        const auto transport = std::make_shared<api::NetworkTransport>(60);
        api::HttpRequest request{.method = "GET", .path = "/file", .headers = {}};
        const api::Reply reply = co_await transport->send(std::move(request), std::nullopt, std::move(url),
                                                          QStringLiteral("probe"));
        body = reply.body;
    }
    QByteArray bytes;
    while (const std::optional<QByteArray> chunk = co_await body->next()) {
        bytes.append(*chunk);
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
    }
    co_return bytes;
}

// A reader slower than the network gets the whole body, in order: the transport reads ahead only so far,
// then reads on as the reader catches up, and the body outlives the transport.
TEST(TransportTest, ASlowReaderGetsTheWholeBodyAfterTheTransportIsGone) {
    std::string file(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = char(i * 31 % 251);
    LoopbackServer server;
    ScriptedReply reply = ScriptedReply::file("application/octet-stream", file);
    reply.chunked = true;
    server.enqueue(reply);
    EXPECT_EQ(run(readSlowly(server.url())), QByteArray::fromStdString(file));
}

} // namespace
