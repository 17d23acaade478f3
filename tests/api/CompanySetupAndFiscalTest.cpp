// The eighteen company setup operations over the loopback server: the request each one sends and the case
// each reply becomes (the audit queries, the logo's irregular 404, the archive search and the records these
// areas carry are in CompanySetupRepliesTest.cpp).
#include "api/CompanySetupRows.h"

using namespace company_testing;

namespace {

// Each Call below takes a client, sends one operation and gives back the name of the case its
// reply became. The table at the end pairs each Call with the method, path, body and reply to
// expect. Most Calls serve more than one row, so a request is described once and then answered in
// several ways.
TEST_F(CompanySetupAndFiscalTest, EveryCompanySetupOperationSendsItsRequestAndReadsItsReply) {
    // The three local identifiers hold '#', '?' and '/', which would cut or split the path if they
    // went out raw. The rows expect them escaped: "u#1" as u%231, "at?1" as at%3F1 and "b/2" as
    // b%2F2.
    const Ops::CompanyUserPath user{company.workspaceId, company.companyId, QStringLiteral("u#1")};
    const Ops::ArchivedAttachmentPath archived{company.workspaceId, company.companyId,
                                               QStringLiteral("at?1")};
    const Ops::BranchPath branch{company.workspaceId, company.companyId, QStringLiteral("b/2")};

    // Company setup
    const Call audit = [](api::Client c) {
        // The path alone is set, so the row expects "/audit" with no question mark after it.
        // company is a namespace constant and needs no capture here.
        return caseOf(c, &api::Client::listAudit, Ops::ListAudit::Input{.path = company});
    };
    const Call auditUsers = [](api::Client c) {
        return caseOf(c, &api::Client::listAuditUsers, Ops::ListAuditUsers::Input{.path = company});
    };
    const Call auditFile = [](api::Client c) {
        // Only the format and the language are set, and the row expects just those two in the
        // query, as "?format=csv&language=en". The unset filters must leave no empty items behind.
        return caseOf(
            c, &api::Client::auditFile,
            Ops::AuditFile::Input{
                .path = company, .query = {.format = S::ReportFormat::csv, .language = S::FileLanguage::en}});
    };
    const Call settings = [](api::Client c) {
        // The outer braces fill the operation's body and the inner ones the settings record, by
        // position: the Arabic name first, then requireApproval. Swapping or inserting a member in
        // that record changes what this line means.
        return caseOf(
            c, &api::Client::updateCompanySettings,
            Ops::UpdateCompanySettings::Input{.path = company, .body = {{QStringLiteral("شركة"), true}}});
    };
    const Call readCard = [](api::Client c) {
        return caseOf(c, &api::Client::companyCard, Ops::CompanyCard::Input{.path = company});
    };
    const Call saveCard = [](api::Client c) {
        // card() is the record form of cardJson, so the rows can use that one text both as the
        // request body they expect and as the reply.
        return caseOf(c, &api::Client::saveCompanyCard,
                      Ops::SaveCompanyCard::Input{.path = company, .body = {card()}});
    };
    const Call logo = [](api::Client c) {
        return caseOf(c, &api::Client::companyLogo, Ops::CompanyLogo::Input{.path = company});
    };
    const Call saveLogo = [](api::Client c) {
        // The logo goes out as raw bytes, not JSON, so its rows give no JSON body and name the
        // bytes through uploading instead. The hex escape ends at 'P', which is no hex digit, so
        // the literal is four bytes long.
        return caseOf(c, &api::Client::saveCompanyLogo,
                      Ops::SaveCompanyLogo::Input{.path = company, .body = {bytes("\x89PNG")}});
    };
    const Call removeLogo = [](api::Client c) {
        // Removing the logo is the same operation as saving it, a PUT to /logo, but with a body of
        // zero bytes. It shares the 204 reply and the noContent case with a real upload.
        return caseOf(c, &api::Client::saveCompanyLogo,
                      Ops::SaveCompanyLogo::Input{.path = company, .body = {bytes("")}});
    };
    const Call members = [](api::Client c) {
        return caseOf(c, &api::Client::listMembers, Ops::ListMembers::Input{.path = company});
    };
    // user is a local of the test, so it is captured by copy; the same goes for archived and
    // branch below.
    const Call setMember = [user](api::Client c) {
        // The inner braces are an input with no roles. The empty list must still be written, as
        // {"roleIds":[]}: that is how a member is left without roles.
        return caseOf(c, &api::Client::setMember, Ops::SetMember::Input{.path = user, .body = {{}}});
    };
    const Call search = [](api::Client c) {
        return caseOf(c, &api::Client::searchAttachments, Ops::SearchAttachments::Input{.path = company});
    };
    const Call open = [archived](api::Client c) {
        // An unescaped '?' in this identifier would turn the rest of the path, "/file" included,
        // into a query.
        return caseOf(c, &api::Client::openAttachment, Ops::OpenAttachment::Input{.path = archived});
    };
    const Call allDefaults = [](api::Client c) {
        return caseOf(c, &api::Client::listUserDefaults, Ops::ListUserDefaults::Input{.path = company});
    };
    const Call mine = [](api::Client c) {
        // This path ends in "mine" and carries no user identifier, unlike the PUT to
        // /user-defaults/u%231 below.
        return caseOf(c, &api::Client::myDefaults, Ops::MyDefaults::Input{.path = company});
    };
    const Call setDefaults = [user](api::Client c) {
        // One member is named and the rest stay absent, so the expected body is
        // {"cashAccountId":"a9"} with no other key, not even as null.
        return caseOf(
            c, &api::Client::setUserDefaults,
            Ops::SetUserDefaults::Input{.path = user, .body = {{.cashAccountId = QStringLiteral("a9")}}});
    };
    const Call branches = [](api::Client c) {
        return caseOf(c, &api::Client::listBranches, Ops::ListBranches::Input{.path = company});
    };
    const Call createBranch = [](api::Client c) {
        // Only the code and the Arabic name are given. The English name and the active flag are
        // optional and must not show up in the body.
        return caseOf(c, &api::Client::createBranch,
                      Ops::CreateBranch::Input{.path = company,
                                               .body = {{QStringLiteral("02"), QStringLiteral("فرع")}}});
    };
    const Call updateBranch = [branch](api::Client c) {
        // All four members are given here, so this row covers the two keys that creating leaves
        // out. The flag is false on purpose: a present false has to be written, as
        // "isActive":false.
        return caseOf(c, &api::Client::updateBranch,
                      Ops::UpdateBranch::Input{.path = branch,
                                               .body = {{QStringLiteral("02"), QStringLiteral("فرع"),
                                                         QStringLiteral("Branch"), false}}});
    };

    // What a 204 means depends on the operation. Saving the logo, setting a member and setting
    // defaults read it as noContent; the audit file, saving the card, the member list and opening
    // an attachment read it as undocumented.
    const ScriptedReply none = ScriptedReply::empty(204);
    // An empty array is a full answer for a list, so the rows that use it expect "ok".
    const ScriptedReply emptyList = ScriptedReply::json(200, "[]");
    // A row reads: name, Call, method, path after the company's prefix, expected JSON body or
    // none, scripted reply, expected case. The status picks the case: branchJson with 200 is "ok"
    // for creating a branch, while the same text with 201 is "undocumented". Rows for operations
    // that fetch a file are wrapped in accepting, and this holds for their 404 and 204 rows too,
    // since the request is the same whatever the answer.
    checkOperations({
        // Audit log
        row("audit", audit, "GET", "/audit", std::nullopt, ScriptedReply::json(200, "[" + auditJson + "]"),
            "ok"),
        row("audit users", auditUsers, "GET", "/audit/users", std::nullopt,
            ScriptedReply::json(200, "[" + auditUserJson + "]"), "ok"),
        accepting(row("audit file", auditFile, "GET", "/audit/file?format=csv&language=en", std::nullopt,
                      ScriptedReply::file("text/csv", "a,b"), "ok"),
                  fileAccept),
        accepting(row("audit file answered 204", auditFile, "GET", "/audit/file?format=csv&language=en",
                      std::nullopt, none, "undocumented"),
                  fileAccept),
        // Settings and card
        row("settings", settings, "PUT", "/settings", R"({"nameAr":"شركة","requireApproval":true})",
            ScriptedReply::json(200, companyJson), "ok"),
        row("card", readCard, "GET", "/card", std::nullopt, ScriptedReply::json(200, cardJson), "ok"),
        row("save card", saveCard, "PUT", "/card", cardJson, ScriptedReply::json(200, cardJson), "ok"),
        row("save card answered 204", saveCard, "PUT", "/card", cardJson, none, "undocumented"),
        row("save card refused", saveCard, "PUT", "/card", cardJson,
            ScriptedReply::error(422, "company.invalid"), "unprocessableContent"),
        // Logo
        accepting(row("logo", logo, "GET", "/logo", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "\x89PNG"), "ok"),
                  binaryAccept),
        accepting(row("no logo", logo, "GET", "/logo", std::nullopt, ScriptedReply::empty(404), "notFound"),
                  binaryAccept),
        uploading(row("save logo", saveLogo, "PUT", "/logo", std::nullopt, none, "noContent"), "\x89PNG"),
        uploading(
            row("remove the logo: zero bytes", removeLogo, "PUT", "/logo", std::nullopt, none, "noContent"),
            ""),
        uploading(row("save logo answered 200", saveLogo, "PUT", "/logo", std::nullopt,
                      ScriptedReply::json(200, "{}"), "undocumented"),
                  "\x89PNG"),
        // Members
        row("members", members, "GET", "/members", std::nullopt,
            ScriptedReply::json(200, R"([{"userId":"u1","roleIds":[]}])"), "ok"),
        row("members answered 204", members, "GET", "/members", std::nullopt, none, "undocumented"),
        row("set no roles", setMember, "PUT", "/members/u%231", R"({"roleIds":[]})", none, "noContent"),
        row("set member answered 200", setMember, "PUT", "/members/u%231", R"({"roleIds":[]})",
            ScriptedReply::json(200, "{}"), "undocumented"),
        // Attachment archive
        row("search attachments", search, "GET", "/attachments", std::nullopt,
            ScriptedReply::json(200, archiveJson), "ok"),
        accepting(row("open attachment", open, "GET", "/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::file("application/octet-stream", "%PDF"), "ok"),
                  binaryAccept),
        accepting(row("open attachment not found", open, "GET", "/attachments/at%3F1/file", std::nullopt,
                      ScriptedReply::error(404, "attachment.missing"), "notFound"),
                  binaryAccept),
        accepting(row("open attachment answered 204", open, "GET", "/attachments/at%3F1/file", std::nullopt,
                      none, "undocumented"),
                  binaryAccept),
        // Users' defaults
        row("every user's defaults", allDefaults, "GET", "/user-defaults", std::nullopt, emptyList, "ok"),
        row("my defaults", mine, "GET", "/user-defaults/mine", std::nullopt,
            ScriptedReply::json(200, R"({"userId":"u1"})"), "ok"),
        row("my defaults answered 402", mine, "GET", "/user-defaults/mine", std::nullopt,
            ScriptedReply::json(402, "{}"), "undocumented"),
        row("set defaults", setDefaults, "PUT", "/user-defaults/u%231", R"({"cashAccountId":"a9"})", none,
            "noContent"),
        row("set defaults answered 200", setDefaults, "PUT", "/user-defaults/u%231",
            R"({"cashAccountId":"a9"})", ScriptedReply::json(200, "{}"), "undocumented"),
        // Branches
        row("branches", branches, "GET", "/branches", std::nullopt, emptyList, "ok"),
        row("create branch", createBranch, "POST", "/branches", R"({"code":"02","nameAr":"فرع"})",
            ScriptedReply::json(200, branchJson), "ok"),
        row("create branch answered 201", createBranch, "POST", "/branches",
            R"({"code":"02","nameAr":"فرع"})", ScriptedReply::json(201, branchJson), "undocumented"),
        row("update branch", updateBranch, "PUT", "/branches/b%2F2",
            R"({"code":"02","nameAr":"فرع","nameEn":"Branch","isActive":false})",
            ScriptedReply::json(200, branchJson), "ok")
    });
}

} // namespace
