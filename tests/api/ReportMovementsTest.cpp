// The movement and party report operations over the loopback server: the request each one sends and the
// case each reply becomes.
#include "api/ReportRows.h"

using namespace report_testing;

namespace {

// Each operation is first wrapped in a Call, which fixes its input and runs it on the client it is
// given. The table at the end then pairs that Call with the path and query it must send, the reply
// the server is scripted to give and the name of the case expected back. A new operation needs
// both its Call and at least one row.
TEST_F(ReportOperationsTest, EveryMovementAndPartyOperationSendsItsRequestAndReadsItsReply) {
    // Movement and party reports.
    const Ops::PartyCriteria parties{b1,
                                     cc1,
                                     S::PartySide::both,
                                     S::AccountType::employee,
                                     QStringLiteral("0"),
                                     S::PartyOrder::code,
                                     QStringLiteral("s1"),
                                     QStringLiteral("Basra"),
                                     QStringLiteral("South"),
                                     QStringLiteral("g1"),
                                     QStringLiteral("st1")};
    // Only the period is given. The expected query ends there too, so filters that are not set
    // must not be sent.
    const Call movements = [](api::Client c) {
        return caseOf(c, &api::Client::movements,
                      Ops::Movements::Input{.path = company, .query = {jan1, mar31}});
    };
    // The values are positional and follow the order of the expected query, from the period to
    // documentId. The enumerator _type goes out as order=type, and false is sent as a value, not
    // left out.
    const Call movementsFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::movementsFile,
            Ops::MovementsFile::Input{
                .path = company,
                .query = {{jan1, mar31, b1, cc1, QStringLiteral("salesInvoice"), QStringLiteral("a1"),
                           S::MovementOrder::_type, false, QStringLiteral("d1")},
                          S::ReportFormat::pdf,
                          S::FileLanguage::ar}});
    };
    // The slash belongs to the number and must arrive escaped, as 12%2F3.
    const Call documents = [](api::Client c) {
        return caseOf(c, &api::Client::findDocuments,
                      Ops::FindDocuments::Input{.path = company, .query = {QStringLiteral("12/3")}});
    };
    const Call expenses = [](api::Client c) {
        return caseOf(c, &api::Client::expenseAnalysis,
                      Ops::ExpenseAnalysis::Input{.path = company, .query = {2024}});
    };
    // Asks for CSV while its row answers with a PDF. The row still expects "ok", because the
    // requested format does not bind the reply.
    const Call expensesFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::expenseAnalysisFile,
            Ops::ExpenseAnalysisFile::Input{
                .path = company, .query = {{2024, b1, cc1}, S::ReportFormat::csv, S::FileLanguage::en}});
    };
    const Call partyBalances = [](api::Client c) {
        return caseOf(c, &api::Client::partyBalances,
                      Ops::PartyBalances::Input{.path = company, .query = {mar31}});
    };
    // Takes the shared criteria by value and edits a second copy, because both the original and
    // the captured one are const.
    const Call partyBalancesFile = [parties](api::Client c) {
        Ops::PartyCriteria chosen = parties;
        // A case named null and not an empty optional: it is sent as the text side=null.
        chosen.side = S::PartySide::null;
        chosen._type = S::AccountType::customer;
        chosen.moreThan = QStringLiteral("100.5");
        chosen.order = S::PartyOrder::name;
        return caseOf(c, &api::Client::partyBalancesFile,
                      Ops::PartyBalancesFile::Input{
                          .path = company,
                          .query = {{mar31, chosen}, false, S::ReportFormat::xlsx, S::FileLanguage::en}});
    };
    const Call partyMovements = [](api::Client c) {
        return caseOf(c, &api::Client::partyMovements,
                      Ops::PartyMovements::Input{.path = company, .query = {jan1, mar31}});
    };
    // Has both kinds of nothing side by side. The empty moreThan disappears from between type and
    // order, while the order case named null is sent as order=null.
    const Call partyMovementsFile = [parties](api::Client c) {
        Ops::PartyCriteria chosen = parties;
        chosen.side = S::PartySide::receivable;
        chosen._type = S::AccountType::supplier;
        chosen.moreThan = std::nullopt;
        chosen.order = S::PartyOrder::null;
        return caseOf(c, &api::Client::partyMovementsFile,
                      Ops::PartyMovementsFile::Input{
                          .path = company,
                          .query = {{jan1, mar31, chosen}, S::ReportFormat::pdf, S::FileLanguage::ar}});
    };
    // This query has no format: after the criteria come only ages and language. The criteria go
    // unchanged, so moreThan=0 shows that a zero is still sent.
    const Call partyStatements = [parties](api::Client c) {
        return caseOf(c, &api::Client::partyStatementsFile,
                      Ops::PartyStatementsFile::Input{
                          .path = company, .query = {{jan1, mar31, parties}, true, S::FileLanguage::en}});
    };
    // Names only the report and the language, leaving ages and the criteria unset; the expected
    // query then holds nothing but the period and the language. The 403 row uses the same Call.
    const Call partyStatementsBare = [](api::Client c) {
        return caseOf(
            c, &api::Client::partyStatementsFile,
            Ops::PartyStatementsFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .language = S::FileLanguage::ar}});
    };

    // The status decides before the body does: a 402 carrying a perfectly readable movements body
    // is still "undocumented". An empty list of documents is "ok" and not a failure. In the file
    // rows the query text also fixes the order of the items, so reordering a query's fields breaks
    // them.
    checkOperations({
        row("movements", movements, "/movements" + period, ScriptedReply::json(200, movementsJson), "ok"),
        row("movements answered 402", movements, "/movements" + period,
            ScriptedReply::json(402, movementsJson), "undocumented"),
        fileRow("movements file", movementsFile,
                "/movements/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1&type=salesInvoice"
                "&accountId=a1&order=type&onlyCostCentres=false&documentId=d1&format=pdf&language=ar",
                pdf, "ok"),
        row("find documents", documents, "/documents?number=12%2F3", ScriptedReply::json(200, documentsJson),
            "ok"),
        row("find documents, none", documents, "/documents?number=12%2F3", ScriptedReply::json(200, "[]"),
            "ok"),
        row("expense analysis", expenses, "/expenses?year=2024", ScriptedReply::json(200, expensesJson),
            "ok"),
        fileRow("expense analysis file", expensesFile,
                "/expenses/file?year=2024&branchId=b1&costCentreId=cc1&format=csv&language=en", pdf, "ok"),
        row("party balances", partyBalances, "/party-balances?date=2024-03-31",
            ScriptedReply::json(200, partyBalancesJson), "ok"),
        row("party balances failed", partyBalances, "/party-balances?date=2024-03-31",
            ScriptedReply::error(500, "server.error"), "internalServerError"),
        fileRow("party balances file", partyBalancesFile,
                "/party-balances/file?date=2024-03-31&branchId=b1&costCentreId=cc1&side=null&type=customer"
                "&moreThan=100.5&order=name&salesmanId=s1&city=Basra&governorate=South&groupId=g1"
                "&statusId=st1&ages=false&format=xlsx&language=en",
                pdf, "ok"),
        row("party movements", partyMovements, "/party-movements" + period,
            ScriptedReply::json(200, partyMovementsJson), "ok"),
        fileRow("party movements file", partyMovementsFile,
                "/party-movements/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&side=receivable&type=supplier&order=null&salesmanId=s1&city=Basra&governorate=South"
                "&groupId=g1&statusId=st1&format=pdf&language=ar",
                pdf, "ok"),
        fileRow("party statements file", partyStatements,
                "/party-balances/statements?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&side=both&type=employee&moreThan=0&order=code&salesmanId=s1&city=Basra&governorate=South"
                "&groupId=g1&statusId=st1&ages=true&language=en",
                ScriptedReply::file("text/csv", "a,b"), "ok"),
        fileRow("party statements file with the period alone", partyStatementsBare,
                "/party-balances/statements" + period + "&language=ar", pdf, "ok"),
        fileRow("party statements file forbidden", partyStatementsBare,
                "/party-balances/statements" + period + "&language=ar",
                ScriptedReply::error(403, "forbidden"), "forbidden"),
    });
}

} // namespace
