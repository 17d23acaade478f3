// The ten authentication and platform operations: each sends exactly its request and reads its replies.
#include "auth/Operations.h"
#include "support/ApiFixture.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

// Checks the sign-in, account and platform operations against the scripted server from the
// fixture. The first test binds each operation to a fixed input and runs a table that states the
// exact request and the case its reply must become. The second queues a reply, runs one call and
// examines the decoded record, then corrupts a reply and follows the error down to the offending
// value. Both share the two JSON texts below, so editing those affects the table and the
// assertions alike.
class AuthOperationsTest : public ApiFixture {};

// Serves login and refresh alike, as both answer with the same record.
const std::string loginResult =
    R"({"accessToken":"a1","expiresAt":"2026-12-18T10:00:00Z","refreshToken":"r1"})";
// The word "ready" must occur only once here: the second test swaps it by text replacement, which
// changes every occurrence.
const std::string me = R"({"id":"u1","username":"sam","displayName":"Sam","language":"ar",)"
                       R"("isPlatformAdmin":false,"workspaces":[{"id":"w1","code":"W","name":"Main",)"
                       R"("status":"ready","isAdmin":true}]})";

// Addresses are written in full because the operations lie under two roots, auth and platform.
TEST_F(AuthOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The outer braces build the body and the inner ones the record in it, whose values are given
    // by position: username, then password.
    const auto login = [](api::Client c) {
        return caseOf(c, &api::Client::login,
                      Ops::Login::Input{.body = {{QStringLiteral("sam"), QStringLiteral("pw")}}});
    };
    const auto refresh = [](api::Client c) {
        return caseOf(c, &api::Client::refresh, Ops::Refresh::Input{.body = {{QStringLiteral("r1")}}});
    };
    // The input is empty, so the row expects a POST with no body at all.
    const auto logout = [](api::Client c) { return caseOf(c, &api::Client::logout, Ops::Logout::Input{}); };
    const auto plan = [](api::Client c) {
        return caseOf(c, &api::Client::accountDeletionPlan, Ops::AccountDeletionPlan::Input{});
    };
    // Three values by position: the password, the workspaces to close and the transfers. {"w1",
    // "u2"} must come out as {"workspaceId":"w1","userId":"u2"}; swapping the two texts would
    // still compile. The list type is spelled out so that the braces read as a list with one
    // transfer.
    const auto deleteAccount = [](api::Client c) {
        return caseOf(c, &api::Client::deleteMyAccount,
                      Ops::DeleteMyAccount::Input{
                          .body = {{QStringLiteral("pw"),
                                    {QStringLiteral("w2")},
                                    QList<S::AdminTransfer>{{QStringLiteral("w1"), QStringLiteral("u2")}}}}});
    };
    const auto password = [](api::Client c) {
        return caseOf(c, &api::Client::changePassword,
                      Ops::ChangePassword::Input{.body = {{QStringLiteral("old"), QStringLiteral("new")}}});
    };
    const auto readMe = [](api::Client c) { return caseOf(c, &api::Client::me, Ops::Me::Input{}); };
    const auto language = [](api::Client c) {
        return caseOf(c, &api::Client::setLanguage,
                      Ops::SetLanguage::Input{.body = {{QStringLiteral("en")}}});
    };
    const auto workspace = [](api::Client c) {
        return caseOf(c, &api::Client::createWorkspace,
                      Ops::CreateWorkspace::Input{.body = {{QStringLiteral("W"), QStringLiteral("Main")}}});
    };
    // The user "a b/c" has to stay one path segment, a%20b%2Fc; with a bare slash the address
    // would name another route.
    const auto reset = [](api::Client c) {
        return caseOf(c, &api::Client::resetUserPassword,
                      Ops::ResetUserPassword::Input{.path = {QStringLiteral("a b/c")},
                                                    .body = {{QStringLiteral("n")}}});
    };
    // Shared by the operations whose success carries no body.
    const ScriptedReply none = ScriptedReply::empty(204);
    // A row reads: title, call, method, address, expected body or nullopt, scripted reply,
    // expected case. Success is tied to the documented status, so logout answered with 200 and a
    // password change answered with 201 both count as "undocumented".
    checkOperations({
        {"login", login, "POST", "/api/v1/auth/login", R"({"username":"sam","password":"pw"})",
         ScriptedReply::json(200, loginResult), "ok"},
        {"login without Content-Type", login, "POST", "/api/v1/auth/login",
         R"({"username":"sam","password":"pw"})",
         [&] {
             ScriptedReply r = ScriptedReply::json(200, loginResult);
             // Starts from the normal reply and removes only the header, so the row isolates one
             // rule: a success without a content type is still read as JSON.
             r.contentType.reset();
             return r;
         }(),
         "ok"},
        {"login refused", login, "POST", "/api/v1/auth/login", R"({"username":"sam","password":"pw"})",
         ScriptedReply::error(401, "auth.invalidCredentials"), "unauthorized"},
        {"refresh", refresh, "POST", "/api/v1/auth/refresh", R"({"refreshToken":"r1"})",
         ScriptedReply::json(200, loginResult), "ok"},
        {"logout", logout, "POST", "/api/v1/auth/logout", std::nullopt, none, "noContent"},
        {"logout answered 200", logout, "POST", "/api/v1/auth/logout", std::nullopt,
         ScriptedReply::json(200, "{}"), "undocumented"},
        {"deletion plan", plan, "GET", "/api/v1/auth/deletion-plan", std::nullopt,
         ScriptedReply::json(200, R"([{"id":"w1","name":"Main","candidates":[]}])"), "ok"},
        {"delete account", deleteAccount, "POST", "/api/v1/auth/delete-account",
         R"({"currentPassword":"pw","closeWorkspaces":["w2"],"transfers":[{"workspaceId":"w1","userId":"u2"}]})",
         none, "noContent"},
        {"change password", password, "POST", "/api/v1/auth/password",
         R"({"currentPassword":"old","newPassword":"new"})", none, "noContent"},
        {"change password answered 201", password, "POST", "/api/v1/auth/password",
         R"({"currentPassword":"old","newPassword":"new"})", ScriptedReply::json(201, "{}"), "undocumented"},
        {"me", readMe, "GET", "/api/v1/auth/me", std::nullopt, ScriptedReply::json(200, me), "ok"},
        {"set language", language, "PUT", "/api/v1/auth/language", R"({"language":"en"})", none, "noContent"},
        {"create workspace", workspace, "POST", "/api/v1/platform/workspaces",
         R"({"code":"W","name":"Main"})",
         ScriptedReply::json(
             200, R"({"id":"w9","code":"W","name":"Main","status":"provisioning","isAdmin":true})"),
         "ok"},
        {"reset password", reset, "POST", "/api/v1/platform/users/a%20b%2Fc/reset-password",
         R"({"newPassword":"n"})", none, "noContent"},
        {"reset password not found", reset, "POST", "/api/v1/platform/users/a%20b%2Fc/reset-password",
         R"({"newPassword":"n"})", ScriptedReply::error(404, "notFound"), "notFound"},
    });
}

// The inputs are left empty because the scripted reply does not depend on what is sent.
TEST_F(AuthOperationsTest, SuccessBodiesDecodeIntoTheirRecords) {
    server.enqueue(ScriptedReply::json(200, loginResult));
    // The output needs a name of its own, since the next line keeps a reference into it. The user
    // further down is stored as a value instead, so it can be taken straight from the call.
    const auto out = run(outputOf(client(), &api::Client::login, Ops::Login::Input{}));
    const S::LoginResult &result = out.ok().body.json;
    EXPECT_EQ(result.accessToken, QStringLiteral("a1"));
    // The trailing Z means UTC, so the expected moment is built in UTC too. A reader that took
    // 10:00 as local time would pass only on a machine set to UTC.
    EXPECT_EQ(result.expiresAt, QDateTime(QDate(2026, 12, 18), QTime(10, 0), Qt::UTC));

    server.enqueue(ScriptedReply::json(200, me));
    const auto user = run(outputOf(client(), &api::Client::me, Ops::Me::Input{})).ok().body.json;
    // Ends the test on a wrong count, before first() is called on an empty list.
    ASSERT_EQ(user.workspaces.size(), 1);
    EXPECT_EQ(user.workspaces.first().status, S::WorkspaceStatus::ready);

    // One malformed workspace fails the whole user.
    server.enqueue(ScriptedReply::json(200, QString::fromStdString(me)
                                                .replace(QStringLiteral("ready"), QStringLiteral("deleted"))
                                                .toStdString()));
    // Returns the exception instead of throwing it, so that its layers can be examined.
    const std::exception_ptr thrown = failure(outputOf(client(), &api::Client::me, Ops::Me::Input{}));
    // The failure has two layers: a client error outside and the decoding error in its underlying
    // member. Each is checked for null before it is dereferenced.
    const auto *error = api::errorAs<api::ClientError>(thrown);
    ASSERT_NE(error, nullptr);
    const auto *decoding = api::errorAs<api::DecodingError>(error->underlying);
    ASSERT_NE(decoding, nullptr);
    EXPECT_EQ(decoding->kind, api::DecodingError::Kind::unknownEnum);
    // The path leads to the exact value, with list positions counted from zero.
    EXPECT_EQ(decoding->path, QStringLiteral("workspaces[0].status"));
}

} // namespace
