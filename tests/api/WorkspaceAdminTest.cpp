// The workspace's users, permissions and roles over the loopback server: the request each operation sends and
// the case each reply becomes; and passwords, which leave only in the body of their own request. The
// currencies, companies, backups, plan and audit are in WorkspaceCompaniesTest.cpp; the replies, the access
// log and the backup download in WorkspaceAdminRepliesTest.cpp.
#include "WorkspaceAdminRows.h"

using namespace workspace_testing;

namespace {

// Runs the user, permission and role operations through one table, then follows a password through
// calls that go wrong. In the table a lambda makes the call and its row states the request
// expected, the reply given and the case that must result. The password test drives the server
// itself, because it has to look at the request body, the error text and the program's messages
// together. It swaps Qt's message handler for one that fills the printed list, and puts the former
// one back before reading that list.
TEST_F(WorkspaceAdminTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // The slash in "u/1" must become %2F, or it would split the identifier into two path segments;
    // the # in "r#1" becomes %231 with its digit.
    const Ops::WorkspaceUserPath user{workspace.workspaceId, QStringLiteral("u/1")};
    const Ops::RolePath rolePath{workspace.workspaceId, QStringLiteral("r#1")};
    const Call users = [](api::Client c) {
        return caseOf(c, &api::Client::listUsers, Ops::ListUsers::Input{.path = workspace});
    };
    // Gives three values and leaves the administrator flag unset, so the body must not mention
    // isAdmin at all. createAdmin below adds true as a fourth value, and there the key appears.
    const Call createUser = [](api::Client c) {
        return caseOf(c, &api::Client::createUser,
                      Ops::CreateUser::Input{
                          .path = workspace,
                          .body = {{QStringLiteral("sam"), QStringLiteral("Sam"), QStringLiteral("pw")}}});
    };
    const Call createAdmin = [](api::Client c) {
        return caseOf(c, &api::Client::createUser,
                      Ops::CreateUser::Input{.path = workspace,
                                             .body = {{QStringLiteral("sam"), QStringLiteral("Sam"),
                                                       QStringLiteral("pw"), true}}});
    };
    // The flags are isActive and then isAdmin. They are given different values, so that exchanging
    // them would change the body.
    const Call updateUser = [user](api::Client c) {
        return caseOf(c, &api::Client::updateUser,
                      Ops::UpdateUser::Input{.path = user, .body = {{false, true}}});
    };
    const Call resetPassword = [user](api::Client c) {
        return caseOf(c, &api::Client::resetPassword,
                      Ops::ResetPassword::Input{.path = user, .body = {{QStringLiteral("pw2")}}});
    };
    const Call permissions = [](api::Client c) {
        return caseOf(c, &api::Client::listPermissions, Ops::ListPermissions::Input{.path = workspace});
    };
    const Call roles = [](api::Client c) {
        return caseOf(c, &api::Client::listRoles, Ops::ListRoles::Input{.path = workspace});
    };
    // Create and update send the same role() and so share roleBody; they differ in method and
    // path.
    const Call createRole = [](api::Client c) {
        return caseOf(c, &api::Client::createRole,
                      Ops::CreateRole::Input{.path = workspace, .body = {role()}});
    };
    const Call updateRole = [rolePath](api::Client c) {
        return caseOf(c, &api::Client::updateRole,
                      Ops::UpdateRole::Input{.path = rolePath, .body = {role()}});
    };
    const Call deleteRole = [rolePath](api::Client c) {
        return caseOf(c, &api::Client::deleteRole, Ops::DeleteRole::Input{.path = rolePath});
    };
    // The right answer for updating a user, resetting a password and deleting a role, but an
    // undocumented one for the operations that return data. The rows use it in both ways.
    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    const std::string created = R"({"username":"sam","displayName":"Sam","password":"pw"})";
    // Shows how role() is written: the empty permission list stays as [] and the false flag is
    // sent, while the two fields without a value between the flag and the discount are left out.
    // The discount travels as the text "12.50".
    const std::string roleBody = R"({"name":"Sales","permissions":[],"canEditSalePrice":false,)"
                                 R"("maxDiscountPercent":"12.50"})";
    ScriptedReply untyped = ScriptedReply::error(409, "company.codeTaken");
    untyped.contentType = std::nullopt;
    ScriptedReply page = ScriptedReply::json(403, "<html></html>");
    page.contentType = "text/html";
    // Success differs by operation: updating a user must be answered 204, so a 200 there is
    // undocumented, while listing users is the other way round. The user replies hold a key named
    // extra, which must not prevent the ok case. An empty permission list is a normal ok reply.
    checkOperations({
        // Users
        row("users", users, "GET", "/users", std::nullopt, ScriptedReply::json(200, "[" + userJson + "]"),
            "ok"),
        row("users answered 204", users, "GET", "/users", std::nullopt, none, "undocumented"),
        row("create user, no administrator flag", createUser, "POST", "/users", created,
            ScriptedReply::json(200, userJson), "ok"),
        row("create administrator", createAdmin, "POST", "/users",
            R"({"username":"sam","displayName":"Sam","password":"pw","isAdmin":true})",
            ScriptedReply::json(200, userJson), "ok"),
        row("create user refused", createUser, "POST", "/users", created,
            ScriptedReply::error(409, "user.taken"), "conflict"),
        row("update user sets both flags", updateUser, "PUT", "/users/u%2F1",
            R"({"isActive":false,"isAdmin":true})", none, "noContent"),
        row("update user answered 200", updateUser, "PUT", "/users/u%2F1",
            R"({"isActive":false,"isAdmin":true})", ScriptedReply::json(200, "{}"), "undocumented"),
        row("reset password", resetPassword, "PUT", "/users/u%2F1/password", R"({"password":"pw2"})", none,
            "noContent"),
        // Roles and the permission catalogue
        row("permissions", permissions, "GET", "/permissions", std::nullopt,
            ScriptedReply::json(200, R"(["journals.view","accounts.manage"])"), "ok"),
        row("no permissions", permissions, "GET", "/permissions", std::nullopt, emptyList, "ok"),
        row("roles", roles, "GET", "/roles", std::nullopt, ScriptedReply::json(200, "[" + roleJson + "]"),
            "ok"),
        row("roles answered 204", roles, "GET", "/roles", std::nullopt, none, "undocumented"),
        row("create role", createRole, "POST", "/roles", roleBody, ScriptedReply::json(200, roleJson), "ok"),
        row("update role", updateRole, "PUT", "/roles/r%231", roleBody, ScriptedReply::json(200, roleJson),
            "ok"),
        row("update role answered 204", updateRole, "PUT", "/roles/r%231", roleBody, none, "undocumented"),
        row("delete role", deleteRole, "DELETE", "/roles/r%231", std::nullopt, none, "noContent"),
        row("delete role answered 200", deleteRole, "DELETE", "/roles/r%231", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        // Companies and currencies
    });
}

// Passwords travel once, in the body of the request that carries them, and nowhere else: not in the text
// of a failed call's error, nor in anything the program prints.
QList<QString> printed;
// Qt takes a plain function here, which cannot capture, so the messages go to a variable at
// namespace scope. Nothing is passed on to the former handler, so messages are collected and not
// shown while this one is installed.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message) {
    printed.append(message);
}

// Tries both calls that carry a password with two bad replies, four exchanges in all, and then one
// call that never reaches a server.
TEST_F(WorkspaceAdminTest, PasswordsLeaveOnlyInTheirRequestBody) {
    // The echoed reply below spells out the same text, so the two must change together. It has no
    // character that JSON escapes, which lets the plain search in the request body find it.
    const QString secret = QStringLiteral("Zq9-secret-pw");
    const Call create = [secret](api::Client c) {
        return caseOf(
            c, &api::Client::createUser,
            Ops::CreateUser::Input{.path = workspace,
                                   .body = {{QStringLiteral("sam"), QStringLiteral("Sam"), secret}}});
    };
    const Call reset = [secret](api::Client c) {
        return caseOf(c, &api::Client::resetPassword,
                      Ops::ResetPassword::Input{.path = {workspace.workspaceId, QStringLiteral("u1")},
                                                .body = {{secret}}});
    };
    // A reply that repeats the password but is not a user. An error text that quoted the reply it
    // could not read would give the password away, and that is what the checks look for.
    ScriptedReply echoed = ScriptedReply::json(200, R"({"password":"Zq9-secret-pw"})");
    // The list outlives a test, so it is emptied before the handler starts to fill it.
    printed.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    for (const Call &call : {create, reset}) {
        for (const ScriptedReply &reply : {echoed, ScriptedReply::json(200, "not json")}) {
            server.clear();
            server.enqueue(reply);
            // Unlike failure, settle also accepts a call that ends without an error. What matters
            // here is where the password appears, not how the call ends.
            const std::shared_ptr<Outcome<QString>> outcome = settle(call(client()));
            // Exactly one request: a call repeated after a bad reply would send the password a
            // second time. It also makes sure that there is a last request to read.
            ASSERT_EQ(server.requestCount(), 1u);
            const std::string body = server.lastRequest().body;
            // Zero would mean that the password was not sent, and two that it was written into the
            // body twice.
            EXPECT_EQ(QString::fromStdString(body).count(secret), 1);
            if (outcome->error) {
                // An exception_ptr gives no access to its text, so the error is thrown again and
                // caught to read it.
                try {
                    std::rethrow_exception(outcome->error);
                } catch (const std::exception &e) {
                    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
                }
            }
        }
    }
    // A server that cannot be reached.
    const api::Client unreachable(LoopbackServer::refusedUrl(), api::Configuration{}, transport, {});
    const std::exception_ptr error = failure(create(unreachable));
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(secret));
    }
    // Restored before the loop, so that no new message is added to the list while it is being
    // walked.
    qInstallMessageHandler(previous);
    for (const QString &message : printed)
        EXPECT_FALSE(message.contains(secret));
}

} // namespace
