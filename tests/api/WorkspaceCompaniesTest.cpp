// The workspace's currencies, companies, backups, plan and audit over the loopback server: the request each
// operation sends and the case each reply becomes.
#include "WorkspaceAdminRows.h"

using namespace workspace_testing;

namespace {

// Each lambda ties one client method to its input and yields the name of the case the reply
// became. The table below pairs it with a method, a path, a body, a scripted reply and the
// expected case name, so one call can serve several rows that differ only in the reply.
TEST_F(WorkspaceAdminTest, EveryCompanyBackupAndAuditOperationSendsItsRequestAndReadsItsReply) {
    // The id holds a blank and a question mark on purpose. The rows expect it as b%207%3F: left
    // unescaped, the question mark would end the path and start a query, and the /restore part
    // would no longer belong to the path.
    const Ops::BackupPath backup{workspace.workspaceId, QStringLiteral("b 7?")};
    const Call currencies = [](api::Client c) {
        return caseOf(c, &api::Client::listCurrencies, Ops::ListCurrencies::Input{.path = workspace});
    };
    const Call companies = [](api::Client c) {
        return caseOf(c, &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace});
    };
    // Just the code and the Arabic name are given. The two optional members stay unset and must be
    // missing from the JSON, not sent as null: {"code":"01","nameAr":"شركة"}.
    const Call createCompany = [](api::Client c) {
        return caseOf(c, &api::Client::createCompany,
                      Ops::CreateCompany::Input{.path = workspace,
                                                .body = {{QStringLiteral("01"), QStringLiteral("شركة")}}});
    };
    // With all four members given, the expected body also carries nameEn and baseCurrency, in the
    // order they are listed here.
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
    // This input has no body member, and its row expects no request body at all, which differs
    // from sending an empty JSON object.
    const Call createBackup = [](api::Client c) {
        return caseOf(c, &api::Client::createBackup, Ops::CreateBackup::Input{.path = workspace});
    };
    const Call plan = [](api::Client c) {
        return caseOf(c, &api::Client::backupPlan, Ops::BackupPlan::Input{.path = workspace});
    };
    // The single number becomes {"days":7}. Both set plan rows use this call, so a refusal is
    // checked against the same request as a success.
    const Call setPlan = [](api::Client c) {
        return caseOf(c, &api::Client::setBackupPlan,
                      Ops::SetBackupPlan::Input{.path = workspace, .body = {{7}}});
    };
    // The path is a local variable and has to be captured, by copy. The calls above capture
    // nothing because workspace is not local to this test.
    const Call restore = [backup](api::Client c) {
        return caseOf(c, &api::Client::restoreBackup, Ops::RestoreBackup::Input{.path = backup});
    };
    const Call download = [backup](api::Client c) {
        return caseOf(c, &api::Client::downloadBackup, Ops::DownloadBackup::Input{.path = backup});
    };
    const Call audit = [](api::Client c) {
        return caseOf(c, &api::Client::listWorkspaceAudit, Ops::ListWorkspaceAudit::Input{.path = workspace});
    };
    // One empty 204 reply serves several rows with different outcomes: restoring a backup
    // documents it and reads it as noContent, while the lists, the plan and the download must
    // report it as undocumented.
    const ScriptedReply none = ScriptedReply::empty(204);
    // An empty array is still a full answer, so the audit row expects ok for it and undocumented
    // for the 204.
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    ScriptedReply untyped = ScriptedReply::error(409, "company.codeTaken");
    // Taking the content type off an otherwise normal error reply checks that a missing header is
    // tolerated: the create company row still expects conflict for this 409.
    untyped.contentType = std::nullopt;
    ScriptedReply page = ScriptedReply::json(403, "<html></html>");
    // The helper builds a JSON reply, so the type has to be overwritten for the page to announce
    // itself as HTML.
    page.contentType = "text/html";
    // Statuses are matched exactly, not by their class. Creating a company with a valid company
    // body is ok under 200 but undocumented under 201, and a restore that answers 200 instead of
    // 204 is undocumented too. In a row, std::nullopt in the place after the path means that no
    // request body is expected. The download rows are wrapped to expect the binary Accept header,
    // even where the reply is an error.
    checkOperations({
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
                          // The reply is built inside a lambda called on the spot, because its
                          // content type can be removed only after the helper has made it. The
                          // bytes must still arrive as ok.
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
    // The page is queued after the clearing and before the call, so it is what listCompanies
    // receives. Unlike the 409 above, which names no type, this reply names a wrong one.
    server.enqueue(page);
    EXPECT_TRUE(
        failure(caseOf(client(), &api::Client::listCompanies, Ops::ListCompanies::Input{.path = workspace})));
}

} // namespace
