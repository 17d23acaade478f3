// The books of company c1 in workspace w1 over a recording loopback server, and a table runner that
// checks the request each books call sends.
#pragma once

#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "kit/AuthServer.h"
#include "kit/BooksRows.h"
#include "support/Async.h"
#include "support/Printing.h"

#include <QJsonDocument>

#include <functional>
#include <map>
#include <mutex>

namespace kit_testing {

namespace S = Components::Schemas;

inline const std::string companyBase = "/api/v1/workspaces/w1/companies/c1";

inline kit::Day isoDay(const char *iso) {
    return *kit::Day::fromIso(QString::fromLatin1(iso));
}

// One books call, its outcome reduced to the error it ended with.
using BooksCall = std::function<std::exception_ptr(const kit::CompanyBooks &)>;

// The value is dropped, so that one settle of a void task serves the calls of every type.
template <class T> std::exception_ptr ended(QCoro::Task<T> task) {
    return testing_support::failure(done(std::move(task)));
}

struct SentRequest {
    std::string name;
    BooksCall call;
    std::string method;
    std::string target; // below the company unless it starts with "/api"
    std::string body;   // JSON, compared as JSON; other bytes as they are; empty for none
};

class LedgerTest : public ::testing::Test {
protected:
    testing_support::LoopbackServer server;
    AuthServer auth{server};
    std::shared_ptr<kit::Session> session;
    std::mutex mutex;
    std::map<std::string, ScriptedReply> replies; // by "METHOD path below the company"
    std::string failing;                          // a key answered 403 "auth.forbidden"

    void SetUp() override {
        session = testing_support::run(
            kit::Session::login(server.url(), QStringLiteral("sam"), QStringLiteral("secret")));
        auth.onAuthorised([this](const RecordedRequest &request) { return answer(request); });
        server.clear();
    }
    void TearDown() override {
        server.stop(); // a request still in flight reads the replies, which go before the server
        kit::Texts::shared().use(kit::Language::ar);
    }

    std::shared_ptr<kit::CompanyBooks> books(std::optional<S::FiscalYearInfo> year = std::nullopt,
                                             bool admin = false) const {
        S::WorkspaceInfo workspace;
        workspace.id = QStringLiteral("w1");
        workspace.isAdmin = admin;
        S::CompanyInfo company;
        company.id = QStringLiteral("c1");
        return std::make_shared<kit::CompanyBooks>(session, workspace, company, std::move(year));
    }

    void reply(const std::string &key, ScriptedReply scripted) {
        std::lock_guard lock(mutex);
        replies[key] = std::move(scripted);
    }
    void replyJson(const std::string &key, const std::string &json) {
        reply(key, ScriptedReply::json(200, json));
    }
    void fail(const std::string &key) {
        std::lock_guard lock(mutex);
        failing = key;
    }

    // The replies of a reload of the lists; `tag` marks the account so that two reloads differ.
    void serveReference(const std::string &tag) {
        replyJson("GET /accounts", R"([{"id":"acc-)" + tag +
                                       R"(","code":"1","nameAr":"أصول","type":"salesman","class":"assets",)"
                                       R"("isGroup":false,"isActive":false}])");
        replyJson("GET /branches", "[]");
        replyJson("GET /cost-centres", "[]");
        replyJson("GET /user-defaults/mine", R"({"userId":"u1"})");
        replyJson("GET /currency-settings", R"({"baseCurrency":"JOD","reportingCurrency":"USD"})");
    }

    std::vector<std::string> sent() const {
        std::vector<std::string> lines;
        for (const RecordedRequest &r : server.requests())
            lines.push_back(r.method + " " + below(r.target));
        return lines;
    }

    // Every call meets a refusal, so that only its request is looked at.
    void checkRequests(const std::vector<SentRequest> &rows, const kit::CompanyBooks &opened) {
        for (const SentRequest &row : rows) {
            SCOPED_TRACE(row.name);
            server.clear();
            const std::exception_ptr error = row.call(opened);
            ASSERT_EQ(server.requestCount(), 1u);
            const RecordedRequest request = server.lastRequest();
            EXPECT_EQ(request.method, row.method);
            EXPECT_EQ(row.target.rfind("/api", 0) == 0 ? request.target : below(request.target), row.target);
            const QJsonDocument expected = QJsonDocument::fromJson(QByteArray::fromStdString(row.body));
            if (expected.isNull())
                EXPECT_EQ(request.body, row.body); // none, or bytes sent as they are
            else
                EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)), expected)
                    << request.body;
            EXPECT_TRUE(api::errorAs<kit::ServerError>(error)) << "the refusal arrives unwrapped";
        }
    }

    static std::string below(const std::string &target) {
        return target.rfind(companyBase, 0) == 0 ? target.substr(companyBase.size()) : target;
    }

private:
    ScriptedReply answer(const RecordedRequest &request) {
        std::lock_guard lock(mutex);
        const std::string key = request.method + " " + below(request.path);
        if (key == failing)
            return ScriptedReply::error(403, "auth.forbidden");
        const auto found = replies.find(key);
        return found == replies.end() ? ScriptedReply::error(404, "notFound") : found->second;
    }
};

} // namespace kit_testing
