// The twenty-five chart of accounts operations over the loopback server: the request each one sends and
// the case each reply becomes (the file downloads and the imports are in AccountsFilesTest.cpp).
#include "AccountsRows.h"

using namespace accounts_testing;

namespace {

TEST_F(AccountsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Ops::AccountPath onAccount{company.workspaceId, company.companyId, account};
    const Call listAccounts = [](api::Client c) {
        return caseOf(c, &api::Client::listAccounts, Ops::ListAccounts::Input{.path = company});
    };
    const Call createAccount = [](api::Client c) {
        S::AccountInput input{QStringLiteral("1.1"),
                              QStringLiteral("Cash"),
                              S::AccountType::general,
                              false,
                              {},
                              {},
                              {},
                              {},
                              {}};
        return caseOf(c, &api::Client::createAccount,
                      Ops::CreateAccount::Input{.path = company, .body = {input}});
    };
    const Call addReadyChart = [](api::Client c) {
        return caseOf(c, &api::Client::addReadyChart, Ops::AddReadyChart::Input{.path = company});
    };
    const Call updateAccount = [onAccount](api::Client c) {
        S::AccountDetailsInfo details;
        details.city = QStringLiteral("Cairo");
        details.visit1 = S::DayOfWeek::null;
        S::AccountChange change{QStringLiteral("Client"),
                                S::AccountType::customer,
                                true,
                                QStringLiteral("Client EN"),
                                {},
                                details,
                                S::IfrsLine::receivables};
        return caseOf(c, &api::Client::updateAccount,
                      Ops::UpdateAccount::Input{.path = onAccount, .body = {change}});
    };
    const Call deleteAccount = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::deleteAccount, Ops::DeleteAccount::Input{.path = onAccount});
    };
    const Call accountDetails = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountDetails, Ops::AccountDetails::Input{.path = onAccount});
    };
    const Call accountBalance = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountBalance, Ops::AccountBalance::Input{.path = onAccount});
    };
    const Call listBranches = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::listPartyBranches, Ops::ListPartyBranches::Input{.path = onAccount});
    };
    const Call addBranch = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::addPartyBranch,
                      Ops::AddPartyBranch::Input{.path = onAccount, .body = {{QStringLiteral("North"), {}}}});
    };
    const Call deleteBranch = [](api::Client c) {
        const Ops::PartyBranchPath path{company.workspaceId, company.companyId, account,
                                        QStringLiteral("b?4")};
        return caseOf(c, &api::Client::deletePartyBranch, Ops::DeletePartyBranch::Input{.path = path});
    };
    const Call merge = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::mergeAccount,
                      Ops::MergeAccount::Input{.path = onAccount, .body = {{QStringLiteral("a 9")}}});
    };
    const Call listAllLists = [](api::Client c) {
        return caseOf(c, &api::Client::listAccountLists, Ops::ListAccountLists::Input{.path = company});
    };
    const Call listStatuses = [](api::Client c) {
        return caseOf(
            c, &api::Client::listAccountLists,
            Ops::ListAccountLists::Input{.path = company, .query = {S::AccountListKind::balanceStatus}});
    };
    const Call createEntry = [](api::Client c) {
        return caseOf(c, &api::Client::createAccountListEntry,
                      Ops::CreateAccountListEntry::Input{.path = company,
                                                         .query = {S::AccountListKind::accountGroup},
                                                         .body = {{QStringLiteral("VIP"), {}, {}}}});
    };
    const Ops::AccountListEntryPath onEntry{company.workspaceId, company.companyId, QStringLiteral("e&5")};
    const Call updateEntry = [onEntry](api::Client c) {
        const S::AccountListInput input{QStringLiteral("Giza"), QStringLiteral("Giza EN"),
                                        QStringLiteral("g1")};
        return caseOf(c, &api::Client::updateAccountListEntry,
                      Ops::UpdateAccountListEntry::Input{.path = onEntry, .body = {input}});
    };
    const Call deleteEntry = [onEntry](api::Client c) {
        return caseOf(c, &api::Client::deleteAccountListEntry,
                      Ops::DeleteAccountListEntry::Input{.path = onEntry});
    };
    const Call places = [](api::Client c) {
        return caseOf(c, &api::Client::listPlaces, Ops::ListPlaces::Input{.path = company});
    };
    const Call exportChart = [](api::Client c) {
        return caseOf(c, &api::Client::exportAccounts,
                      Ops::ExportAccounts::Input{.path = company,
                                                 .query = {S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call importChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .body = {bytes("code,name\n1,Assets\n")}});
    };
    const Call checkChart = [](api::Client c) {
        return caseOf(c, &api::Client::importAccounts,
                      Ops::ImportAccounts::Input{.path = company, .query = {false}, .body = {bytes("x")}});
    };
    const Call listCostCentres = [](api::Client c) {
        return caseOf(c, &api::Client::listCostCentres, Ops::ListCostCentres::Input{.path = company});
    };
    const Call createCostCentre = [](api::Client c) {
        return caseOf(c, &api::Client::createCostCentre,
                      Ops::CreateCostCentre::Input{
                          .path = company, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, {}}}});
    };
    const Call costCentresFile = [](api::Client c) {
        return caseOf(c, &api::Client::costCentresFile,
                      Ops::CostCentresFile::Input{.path = company, .query = {S::FileLanguage::ar}});
    };
    const Call checkCostCentres = [](api::Client c) {
        return caseOf(
            c, &api::Client::importCostCentres,
            Ops::ImportCostCentres::Input{.path = company, .query = {true}, .body = {bytes("C1;Main")}});
    };
    const Call updateCostCentre = [](api::Client c) {
        const Ops::CostCentrePath path{company.workspaceId, company.companyId, QStringLiteral("cc%6")};
        return caseOf(c, &api::Client::updateCostCentre,
                      Ops::UpdateCostCentre::Input{
                          .path = path, .body = {{QStringLiteral("C1"), QStringLiteral("Main"), {}, false}}});
    };
    const Call listLinks = [](api::Client c) {
        return caseOf(c, &api::Client::listDefaultAccounts, Ops::ListDefaultAccounts::Input{.path = company});
    };
    const Call setLinks = [](api::Client c) {
        const QList<S::DefaultAccountInfo> links{
            {S::DefaultAccountKey::mainCash, {}},
            {S::DefaultAccountKey::purchaseReturnsImport, QStringLiteral("a7")}};
        return caseOf(c, &api::Client::setDefaultAccounts,
                      Ops::SetDefaultAccounts::Input{.path = company, .body = {links}});
    };
    const Call clearLinks = [](api::Client c) {
        return caseOf(c, &api::Client::setDefaultAccounts, Ops::SetDefaultAccounts::Input{.path = company});
    };

    const ScriptedReply none = ScriptedReply::empty(204);
    const std::string oneAccount = "/accounts/a%233";
    const std::string entry = "/account-lists/e%265";
    checkOperations({
        row("list accounts", listAccounts, "GET", "/accounts", std::nullopt,
            ScriptedReply::json(200, "[" + accountJson + "]"), "ok"),
        row("list no accounts", listAccounts, "GET", "/accounts", std::nullopt,
            ScriptedReply::json(200, "[]"), "ok"),
        row("create account", createAccount, "POST", "/accounts",
            R"({"code":"1.1","nameAr":"Cash","type":"general","isGroup":false})",
            ScriptedReply::json(200, accountJson), "ok"),
        row("create account answered 201", createAccount, "POST", "/accounts",
            R"({"code":"1.1","nameAr":"Cash","type":"general","isGroup":false})",
            ScriptedReply::json(201, accountJson), "undocumented"),
        row("ready chart", addReadyChart, "POST", "/accounts/ready-chart", std::nullopt, none, "noContent"),
        row("update account", updateAccount, "PUT", oneAccount,
            R"({"nameAr":"Client","type":"customer","isActive":true,"nameEn":"Client EN",)"
            R"("details":{"city":"Cairo","visit1":"null"},"ifrsLine":"receivables"})",
            ScriptedReply::json(200, accountJson), "ok"),
        row("delete account", deleteAccount, "DELETE", oneAccount, std::nullopt, none, "noContent"),
        row("delete account answered 200", deleteAccount, "DELETE", oneAccount, std::nullopt,
            ScriptedReply::json(200, "{}"), "undocumented"),
        row("account details", accountDetails, "GET", oneAccount + "/details", std::nullopt,
            ScriptedReply::json(200, "{}"), "ok"),
        row("account balance", accountBalance, "GET", oneAccount + "/balance", std::nullopt,
            ScriptedReply::json(200, R"({"balance":"0"})"), "ok"),
        row("balance of an unknown account", accountBalance, "GET", oneAccount + "/balance", std::nullopt,
            ScriptedReply::error(404, "account.notFound"), "notFound"),
        row("party branches", listBranches, "GET", oneAccount + "/branches", std::nullopt,
            ScriptedReply::json(200, R"([{"id":"b1","name":"North"}])"), "ok"),
        row("add party branch", addBranch, "POST", oneAccount + "/branches", R"({"name":"North"})",
            ScriptedReply::json(200, R"({"id":"b1","name":"North"})"), "ok"),
        row("delete party branch", deleteBranch, "DELETE", oneAccount + "/branches/b%3F4", std::nullopt, none,
            "noContent"),
        row("merge account", merge, "POST", oneAccount + "/merge", R"({"intoAccountId":"a 9"})",
            ScriptedReply::json(200, R"({"documents":4})"), "ok"),
        row("merge answered 204", merge, "POST", oneAccount + "/merge", R"({"intoAccountId":"a 9"})", none,
            "undocumented"),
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
