// The nineteen workspace administration operations over the loopback server: the request each sends and
// the case each reply becomes (the replies, the access log, the backup download and the passwords are in
// WorkspaceAdminRepliesTest.cpp).
#include "WorkspaceAdminRows.h"

using namespace workspace_testing;

namespace {

TEST_F(WorkspaceAdminTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Ops::WorkspaceUserPath user{workspace.workspaceId, QStringLiteral("u/1")};
    const Ops::RolePath rolePath{workspace.workspaceId, QStringLiteral("r#1")};
    const Ops::BackupPath backup{workspace.workspaceId, QStringLiteral("b 7?")};

    const Call users = [](api::Client c) {
        return caseOf(c, &api::Client::listUsers, Ops::ListUsers::Input{.path = workspace});
    };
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
    const Call currencies = [](api::Client c) {
        return caseOf(c, &api::Client::listCurrencies, Ops::ListCurrencies::Input{.path = workspace});
    };
    const Call companies = [](api::Client c) {
        return caseOf(c, &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace});
    };
    const Call createCompany = [](api::Client c) {
        return caseOf(c, &api::Client::createCompany,
                      Ops::CreateCompany::Input{.path = workspace,
                                                .body = {{QStringLiteral("01"), QStringLiteral("شركة")}}});
    };
    const Call createFullCompany = [](api::Client c) {
        return caseOf(
            c, &api::Client::createCompany,
            Ops::CreateCompany::Input{.path = workspace,
                                      .body = {{QStringLiteral("01"), QStringLiteral("شركة"),
                                                QStringLiteral("Company"), QStringLiteral("JOD")}}});
    };
    const Call backups = [](api::Client c) {
        return caseOf(c, &api::Client::listBackups, Ops::ListBackups::Input{.path = workspace});
    };
    const Call createBackup = [](api::Client c) {
        return caseOf(c, &api::Client::createBackup, Ops::CreateBackup::Input{.path = workspace});
    };
    const Call plan = [](api::Client c) {
        return caseOf(c, &api::Client::backupPlan, Ops::BackupPlan::Input{.path = workspace});
    };
    const Call setPlan = [](api::Client c) {
        return caseOf(c, &api::Client::setBackupPlan,
                      Ops::SetBackupPlan::Input{.path = workspace, .body = {{7}}});
    };
    const Call restore = [backup](api::Client c) {
        return caseOf(c, &api::Client::restoreBackup, Ops::RestoreBackup::Input{.path = backup});
    };
    const Call download = [backup](api::Client c) {
        return caseOf(c, &api::Client::downloadBackup, Ops::DownloadBackup::Input{.path = backup});
    };
    const Call audit = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkspaceAudit, Ops::ListWorkspaceAudit::Input{.path = workspace});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    const std::string created = R"({"username":"sam","displayName":"Sam","password":"pw"})";
    const std::string roleBody = R"({"name":"Sales","permissions":[],"canEditSalePrice":false,)"
                                 R"("maxDiscountPercent":"12.50"})";
    ScriptedReply untyped = ScriptedReply::error(409, "company.codeTaken");
    untyped.contentType = std::nullopt;
    ScriptedReply page = ScriptedReply::json(403, "<html></html>");
    page.contentType = "text/html";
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
        row("currencies", currencies, "GET", "/currencies", std::nullopt,
            ScriptedReply::json(200, R"([{"code":"JOD","nameAr":"دينار","nameEn":"Dinar","symbol":"JD"}])"),
            "ok"),
        row("currencies answered 204", currencies, "GET", "/currencies", std::nullopt, none, "undocumented"),
        row("companies", companies, "GET", "/companies", std::nullopt,
            ScriptedReply::json(200, "[" + companyJson + "]"), "ok"),
        row("create company, two keys", createCompany, "POST", "/companies",
            R"({"code":"01","nameAr":"شركة"})", ScriptedReply::json(200, companyJson), "ok"),
        row("create company, four keys", createFullCompany, "POST", "/companies",
            R"({"code":"01","nameAr":"شركة","nameEn":"Company","baseCurrency":"JOD"})",
            ScriptedReply::json(200, companyJson), "ok"),
        row("create company answered 201", createCompany, "POST", "/companies",
            R"({"code":"01","nameAr":"شركة"})", ScriptedReply::json(201, companyJson), "undocumented"),
        row("create company refused, no content type", createCompany, "POST", "/companies",
            R"({"code":"01","nameAr":"شركة"})", untyped, "conflict"),
        row("create company answered 503", createCompany, "POST", "/companies",
            R"({"code":"01","nameAr":"شركة"})", ScriptedReply::json(503, "{}"), "undocumented"),
        // Backups
        row("backups", backups, "GET", "/backups", std::nullopt,
            ScriptedReply::json(200, "[" + backupJson + "]"), "ok"),
        row("create backup: a POST without a body", createBackup, "POST", "/backups", std::nullopt,
            ScriptedReply::json(200, backupJson), "ok"),
        row("create backup answered 402", createBackup, "POST", "/backups", std::nullopt,
            ScriptedReply::json(402, "{}"), "undocumented"),
        row("plan", plan, "GET", "/backups/plan", std::nullopt, ScriptedReply::json(200, planJson), "ok"),
        row("plan answered 204", plan, "GET", "/backups/plan", std::nullopt, none, "undocumented"),
        row("set plan", setPlan, "PUT", "/backups/plan", R"({"days":7})", ScriptedReply::json(200, planJson),
            "ok"),
        row("set plan refused", setPlan, "PUT", "/backups/plan", R"({"days":7})",
            ScriptedReply::error(404, "notFound"), "notFound"),
        row("restore", restore, "POST", "/backups/b%207%3F/restore", std::nullopt, none, "noContent"),
        row("restore answered 200", restore, "POST", "/backups/b%207%3F/restore", std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        accepting(row("download", download, "GET", "/backups/b%207%3F", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "PK\x03\x04"), "ok"),
                  binaryAccept),
        accepting(row(
                      "download without a content type", download, "GET", "/backups/b%207%3F", std::nullopt,
                      [] {
                          ScriptedReply r = ScriptedReply::file("application/octet-stream", "PK");
                          r.contentType = std::nullopt;
                          return r;
                      }(),
                      "ok"),
                  binaryAccept),
        accepting(row("download not found", download, "GET", "/backups/b%207%3F", std::nullopt,
                      ScriptedReply::error(404, "backup.missing"), "notFound"),
                  binaryAccept),
        accepting(row("download answered 204", download, "GET", "/backups/b%207%3F", std::nullopt, none,
                      "undocumented"),
                  binaryAccept),
        // The access log
        row("audit", audit, "GET", "/audit", std::nullopt, emptyList, "ok"),
        row("audit answered 204", audit, "GET", "/audit", std::nullopt, none, "undocumented"),
    });

    // An error page that is not JSON fails the call instead of becoming `forbidden`.
    server.clear();
    server.enqueue(page);
    EXPECT_TRUE(
        failure(caseOf(client(), &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace})));
}

} // namespace
