// The chart of accounts' own operations over the loopback server (accounts, details, balances, party
// branches, merges): the request each one sends and the case each reply becomes. The lists, chart files, cost
// centres and default accounts are in AccountListsTest.cpp; the file downloads and the imports in detail in
// AccountsFilesTest.cpp.
#include "AccountsRows.h"

using namespace accounts_testing;

namespace {

// Runs the operations on accounts, their details, balances, branches and merges through the same
// kind of table as the account lists. The lambdas each make one call with a fixed input, and the
// rows at the end state the request it must produce and the case that the scripted reply must
// become. Ids with reserved characters check the escaping of paths, and members left empty check
// that bodies omit them. Several calls appear in two rows to show that the status decides the
// case: a success status other than the expected one is "undocumented".
TEST_F(AccountsOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    const Ops::AccountPath onAccount{company.workspaceId, company.companyId, account};
    const Call listAccounts = [](api::Client c) {
        return caseOf(c, &api::Client::listAccounts, Ops::ListAccounts::Input{.path = company});
    };
    // The five empty members are optional, and the row expects a body with only code, nameAr, type
    // and isGroup. The false of isGroup is a value and has to be written.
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
    // A POST without any body, which the row states with std::nullopt.
    const Call addReadyChart = [](api::Client c) {
        return caseOf(c, &api::Client::addReadyChart, Ops::AddReadyChart::Input{.path = company});
    };
    // The one call here with a nested object. The empty fifth member, the currency, must be
    // missing from the body, while details and ifrsLine are written.
    const Call updateAccount = [onAccount](api::Client c) {
        // Filled by name because just two members are set. visit1 gets the case whose text is
        // "null", so the body must contain "visit1":"null" as a string, and the unset days must
        // not appear.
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
    // Serves two rows: 204 gives "noContent", and 200 with a JSON body gives "undocumented".
    const Call deleteAccount = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::deleteAccount, Ops::DeleteAccount::Input{.path = onAccount});
    };
    const Call accountDetails = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountDetails, Ops::AccountDetails::Input{.path = onAccount});
    };
    // Meets two replies: a 200 that has no creditLimit and still reads as "ok", and a 404 that
    // becomes "notFound".
    const Call accountBalance = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::accountBalance, Ops::AccountBalance::Input{.path = onAccount});
    };
    const Call listBranches = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::listPartyBranches, Ops::ListPartyBranches::Input{.path = onAccount});
    };
    // The second member of the branch is its code; left empty, it is not sent, so the body is
    // {"name":"North"}.
    const Call addBranch = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::addPartyBranch,
                      Ops::AddPartyBranch::Input{.path = onAccount, .body = {{QStringLiteral("North"), {}}}});
    };
    // A branch needs a path of four ids, so it is built here instead of using onAccount. The
    // question mark must be sent as "%3F"; unescaped, it would end the path and begin a query.
    const Call deleteBranch = [](api::Client c) {
        const Ops::PartyBranchPath path{company.workspaceId, company.companyId, account,
                                        QStringLiteral("b?4")};
        return caseOf(c, &api::Client::deletePartyBranch, Ops::DeletePartyBranch::Input{.path = path});
    };
    // The id with a space goes into the JSON body, where it stays "a 9"; escaping applies to ids
    // in the path.
    const Call merge = [onAccount](api::Client c) {
        return caseOf(c, &api::Client::mergeAccount,
                      Ops::MergeAccount::Input{.path = onAccount, .body = {{QStringLiteral("a 9")}}});
    };
    // The 204 reply without a body. It is the expected success for the deletions and the ready
    // chart, but the merge expects a JSON result, so there the same reply is "undocumented".
    const ScriptedReply none = ScriptedReply::empty(204);
    // The escaped form of the account id used by onAccount. A bare "#" would begin a fragment and
    // cut off the rest of the path.
    const std::string oneAccount = "/accounts/a%233";
    // Listing accounts is tried with one account and with none, as an empty array is a valid
    // reply. Creating an account expects 200, so even a 201 with a well-formed account is
    // "undocumented".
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
    });
}

} // namespace
