// The account lists, places, chart files, cost centres and default accounts over the loopback server: the
// request each operation sends and the case each reply becomes.
#include "AccountsRows.h"

using namespace accounts_testing;

namespace {

// Runs the list, place, chart file, cost centre and default account operations through one table
// of cases. Each lambda takes a client and makes one call with a fixed input, and caseOf turns its
// outcome into a case name. A row then pairs that lambda with the method, target and body the
// request must have, the reply the server gives and the case name expected. Rows for file
// downloads are wrapped in accepting and rows for raw uploads in uploading, because their Accept
// header or body differs from the JSON rows. A lambda may serve several rows, so that the same
// request meets different replies.
TEST_F(AccountsOperationsTest, EveryListFileCostCentreAndLinkOperationSendsItsRequestAndReadsItsReply) {
    const Call listAllLists = [](api::Client c) {
        return caseOf(c, &api::Client::listAccountLists, Ops::ListAccountLists::Input{.path = company});
    };
    // With the kind given, the target gains "?kind=balanceStatus"; the call above leaves the query
    // unset and its target must end at "/account-lists". The reply to this one is an empty list,
    // which still has to read as "ok".
    const Call listStatuses = [](api::Client c) {
        return caseOf(
            c, &api::Client::listAccountLists,
            Ops::ListAccountLists::Input{.path = company, .query = {S::AccountListKind::balanceStatus}});
    };
    // The kind travels in the query and the entry in the body, so the body must be just
    // {"name":"VIP"}: the two empty members are left out, not written as null.
    const Call createEntry = [](api::Client c) {
        return caseOf(c, &api::Client::createAccountListEntry,
                      Ops::CreateAccountListEntry::Input{.path = company,
                                                         .query = {S::AccountListKind::accountGroup},
                                                         .body = {{QStringLiteral("VIP"), {}, {}}}});
    };
    // The id holds an ampersand on purpose: the path must carry it as "e%265", which is what the
    // entry target below spells out.
    const Ops::AccountListEntryPath onEntry{company.workspaceId, company.companyId, QStringLiteral("e&5")};
    // The three members are plain strings filled by position, so swapping two of them would still
    // compile and would show only as a different JSON body in the "update list entry" row.
    const Call updateEntry = [onEntry](api::Client c) {
        const S::AccountListInput input{QStringLiteral("Giza"), QStringLiteral("Giza EN"),
                                        QStringLiteral("g1")};
        return caseOf(c, &api::Client::updateAccountListEntry,
                      Ops::UpdateAccountListEntry::Input{.path = onEntry, .body = {input}});
    };
    // Used by two rows: an empty 204 reply gives "noContent", while a 200 with a JSON body gives
    // "undocumented" even though the status means success.
    const Call deleteEntry = [onEntry](api::Client c) {
        return caseOf(c, &api::Client::deleteAccountListEntry,
                      Ops::DeleteAccountListEntry::Input{.path = onEntry});
    };
    const Call places = [](api::Client c) {
        return caseOf(c, &api::Client::listPlaces, Ops::ListPlaces::Input{.path = company});
    };
    // Both query values are set, and the row fixes their order in the target as well: format
    // first, then language. The same call also meets a 404, which must become "notFound" although
    // the operation expects a file.
    const Call exportChart = [](api::Client c) {
        return caseOf(c, &api::Client::exportAccounts,
                      Ops::ExportAccounts::Input{.path = company,
                                                 .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    // The query is left out, so the target has no checkOnly at all. The body is raw bytes, so the
    // row has no JSON body and uploading states the expected text, line breaks included.
    const Call importChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .body = {bytes("code,name\n1,Assets\n")}});
    };
    // An explicit false must reach the target as "?checkOnly=false"; dropping it would make this
    // request the same as the unset one above.
    const Call checkChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .query = {false}, .body = {bytes("x")}});
    };
    const Call listCostCentres = [](api::Client c) {
        return caseOf(c, &api::Client::listCostCentres, Ops::ListCostCentres::Input{.path = company});
    };
    // The last two members stay empty, so only code and nameAr may appear in the body. Compare
    // updateCostCentre, where the last one is false and has to be written.
    const Call createCostCentre = [](api::Client c) {
        return caseOf(c, &api::Client::createCostCentre,
                      Ops::CreateCostCentre::Input{
                          .path = company, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, {}}}});
    };
    // This download has a language but no format in its query, and the scripted reply is CSV where
    // the chart export gets a spreadsheet.
    const Call costCentresFile = [](api::Client c) {
        return caseOf(c, &api::Client::costCentresFile,
                      Ops::CostCentresFile::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    // Covers the true side of checkOnly, with a semicolon in the uploaded bytes that must arrive
    // unchanged.
    const Call checkCostCentres = [](api::Client c) {
        return caseOf(
            c, &api::Client::importCostCentres,
            Ops::ImportCostCentres::Input{.path = company, .query = {true}, .body = {bytes("C1;Main")}});
    };
    // The id contains a percent sign, which must itself be escaped exactly once: "cc%6" becomes
    // "cc%256". Left as it is, it would be a broken escape sequence. In the body, isActive is
    // false rather than empty, so it is written as "isActive":false.
    const Call updateCostCentre = [](api::Client c) {
        const Ops::CostCentrePath path{company.workspaceId, company.companyId, QStringLiteral("cc%6")};
        return caseOf(c, &api::Client::updateCostCentre,
                      Ops::UpdateCostCentre::Input{
                          .path = path, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, false}}});
    };
    const Call listLinks = [](api::Client c) {
        return caseOf(c, &api::Client::listDefaultAccounts, Ops::ListDefaultAccounts::Input{.path = company});
    };
    // The first link has no account and is sent as its key alone, the second carries both. The
    // expected array keeps the order of the list.
    const Call setLinks = [](api::Client c) {
        const QList<S::DefaultAccountInfo> links{
            {S::DefaultAccountKey::mainCash, {}},
            {S::DefaultAccountKey::purchaseReturnsImport, QStringLiteral("a7")}};
        return caseOf(c, &api::Client::setDefaultAccounts,
                      Ops::SetDefaultAccounts::Input{.path = company, .body = {links}});
    };
    // The body is left at its default, an empty list of links, and that must be sent as "[]"
    // rather than as a request without a body.
    const Call clearLinks = [](api::Client c) {
        return caseOf(c, &api::Client::setDefaultAccounts, Ops::SetDefaultAccounts::Input{.path = company});
    };
    const ScriptedReply none = ScriptedReply::empty(204);
    // The escaped form of onEntry, shared by the update and delete rows.
    const std::string entry = "/account-lists/e%265";
    // Where the body is std::nullopt the row states no JSON body; for uploads the bytes are given
    // to uploading instead. The two rows "answered 200" guard the operations whose success is 204:
    // another success status must not pass for "noContent".
    checkOperations({
        row("every account list", listAllLists, "GET", "/account-lists", std::nullopt,
            ScriptedReply::json(200, "[" + entryJson + "]"), "ok"),
        row("one account list", listStatuses, "GET", "/account-lists?kind=balanceStatus", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("create list entry", createEntry, "POST", "/account-lists?kind=accountGroup", R"({"name":"VIP"})",
            ScriptedReply::json(200, entryJson), "ok"),
        row("update list entry", updateEntry, "PUT", entry,
            R"({"name":"Giza","nameEn":"Giza EN","governorateId":"g1"})", ScriptedReply::json(200, entryJson),
            "ok"),
        row("delete list entry", deleteEntry, "DELETE", entry, std::nullopt, none, "noContent"),
        row("delete list entry answered 200", deleteEntry, "DELETE", entry, std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("places", places, "GET", "/accounts/places", std::nullopt,
            ScriptedReply::json(200, R"({"cities":["Cairo"],"governorates":[]})"), "ok"),
        accepting(row("export chart", exportChart, "GET", "/accounts/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::file(api::xlsxType, "PK"), "ok"),
                  fileAccept),
        accepting(row("export chart refused", exportChart, "GET", "/accounts/file?format=xlsx&language=en",
                      std::nullopt, ScriptedReply::error(404, "company.notFound"), "notFound"),
                  fileAccept),
        uploading(row("import chart", importChart, "POST", "/accounts/import", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "code,name\n1,Assets\n"),
        uploading(row("check chart", checkChart, "POST", "/accounts/import?checkOnly=false", std::nullopt,
                      ScriptedReply::json(200, importJson), "ok"),
                  "x"),
        row("cost centres", listCostCentres, "GET", "/cost-centres", std::nullopt,
            ScriptedReply::json(200, "[" + costCentreJson + "]"), "ok"),
        row("create cost centre", createCostCentre, "POST", "/cost-centres",
            R"({"code":"C1","nameAr":"Main"})", ScriptedReply::json(200, costCentreJson), "ok"),
        accepting(row("cost centres file", costCentresFile, "GET", "/cost-centres/file?language=ar",
                      std::nullopt, ScriptedReply::file(api::csvType, "C1,Main\n"), "ok"),
                  fileAccept),
        uploading(row("check cost centres", checkCostCentres, "POST", "/cost-centres/import?checkOnly=true",
                      std::nullopt, ScriptedReply::json(200, importJson), "ok"),
                  "C1;Main"),
        row("update cost centre", updateCostCentre, "PUT", "/cost-centres/cc%256",
            R"({"code":"C1","nameAr":"Main","isActive":false})", ScriptedReply::json(200, costCentreJson),
            "ok"),
        row("default accounts", listLinks, "GET", "/default-accounts", std::nullopt,
            ScriptedReply::json(200, R"([{"key":"salesTax"},{"key":"mainCash","accountId":"a1"}])"), "ok"),
        row("set default accounts", setLinks, "PUT", "/default-accounts",
            R"([{"key":"mainCash"},{"key":"purchaseReturnsImport","accountId":"a7"}])", none, "noContent"),
        row("set no default accounts", clearLinks, "PUT", "/default-accounts", "[]", none, "noContent"),
        row("set default accounts answered 200", clearLinks, "PUT", "/default-accounts", "[]",
            ScriptedReply::json(200, "{}"), "undocumented"),
    });
}

} // namespace
