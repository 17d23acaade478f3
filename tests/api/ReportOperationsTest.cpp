// The financial statement and the movement and party report operations over the loopback server: the
// request each one sends and the case each reply becomes, the order of their query items, and the case a
// rendered file takes from the content type that arrives.
#include "core/Pipeline.h"
#include "journals/Operations.h"
#include "reports/Operations.h"
#include "statements/Operations.h"
#include "support/ApiFixture.h"
#include "support/FileReplies.h"
#include "support/OperationProbes.h"

using namespace testing_support;
namespace Ops = Operations;
namespace S = Components::Schemas;

namespace {

class ReportOperationsTest : public ApiFixture {};

using Call = OperationCall;

// Identifiers that need escaping, so that every row shows both placeholders filled in their place.
const api::CompanyPath company{QStringLiteral("w 1"), QStringLiteral("c/1")};
const std::string prefix = "/api/v1/workspaces/w%201/companies/c%2F1/reports";

const QString jan1 = QStringLiteral("2024-01-01");
const QString mar31 = QStringLiteral("2024-03-31");

// One reply of each JSON report, with every optional key present.
const std::string statementJson =
    R"({"accountId":"a1","from":"2024-01-01","to":"2024-03-31","openingBalance":"0","totalDebit":"10",)"
    R"("totalCredit":"0","closingBalance":"10","lines":[{"date":"2024-01-02","sourceType":"journal",)"
    R"("sourceId":"j1","sourceNumber":"7","reference":"r","isReversal":false,"description":"rent",)"
    R"("costCentreId":"cc1","currency":"IQD","currencyDebit":"10","currencyCredit":"0","debit":"10",)"
    R"("credit":"0","balance":"10"}],"ages":["10","0","0"],"cheques":{"all":"5","collected":"1",)"
    R"("notCollected":"4","returned":"0","stopped":"0"}})";
const std::string trialBalanceJson =
    R"({"from":"2024-01-01","to":"2024-03-31","openingDebit":"0","openingCredit":"0","debit":"10",)"
    R"("credit":"10","closingDebit":"10","closingCredit":"10","rows":[{"accountId":"a1","code":"1",)"
    R"("nameAr":"x","nameEn":"Cash","level":1,"isGroup":true,"openingDebit":"0","openingCredit":"0",)"
    R"("debit":"10","credit":"0","closingDebit":"10","closingCredit":"0"}]})";
const std::string financialRowJson =
    R"({"kind":"account","accountId":"a4","code":"4","nameAr":"x","nameEn":"Sales","level":1,)"
    R"("isGroup":false,"debit":"0","credit":"9","netDebit":"0","netCredit":"9"})";
const std::string incomeJson = R"({"from":"2024-01-01","to":"2024-03-31","income":"9","costOfSales":"2",)"
                               R"("grossResult":"7","expenses":"3","netResult":"4","rows":[)" +
                               financialRowJson + "]}";
const std::string balanceJson =
    R"({"from":"2024-01-01","to":"2024-03-31","debit":"9","credit":"9","netResult":"4","rows":[)" +
    financialRowJson + "]}";
const std::string ifrsJson =
    R"({"from":"2024-01-01","to":"2024-03-31","beforeFrom":"2023-01-01","beforeTo":"2023-03-31","rows":[)"
    R"({"kind":"title","title":"currentAssets"},{"kind":"account","line":"cash","accountId":"a1","code":"1",)"
    R"("nameAr":"x","nameEn":"Cash","amount":"10","before":"8"}]})";
const std::string cashFlowJson =
    R"({"from":"2024-01-01","to":"2024-03-31","netProfit":"4","operating":"5","investing":"-1",)"
    R"("financing":"0","openingCash":"2","netChange":"4","closingCash":"6","lines":[{"section":"operating",)"
    R"("accountId":"a2","code":"2","nameAr":"x","nameEn":"Debtors","amount":"1"}]})";
const std::string movementsJson =
    R"({"debit":"10","credit":"10","expense":"3","revenue":"9","lines":[{"date":"2024-01-02",)"
    R"("sourceType":"journal","sourceId":"j1","sourceNumber":"7","isReversal":true,"accountId":"a1",)"
    R"("code":"1","nameAr":"x","nameEn":"Cash","costCentreId":"cc1","debit":"10","credit":"0",)"
    R"("expense":"0","revenue":"0","description":"rent"}]})";
const std::string documentsJson =
    R"([{"type":"salesInvoice","id":"i1","number":"12/3","date":"2024-01-02","amount":"50","isVoided":true}])";
const std::string expensesJson =
    R"({"year":2024,"rows":[{"accountId":"a5","code":"5","nameAr":"x","nameEn":"Rent","months":["1","2"],)"
    R"("total":"3"}],"months":["1","2"],"total":"3"})";
const std::string partyBalancesJson =
    R"({"date":"2024-03-31","debit":"5","credit":"1","ages":["4","0","0","0","0","0"],"rows":[{"accountId":)"
    R"("p1","code":"11","nameAr":"x","nameEn":"Sam","debit":"5","credit":"1","ages":["4","0","0","0","0",)"
    R"("0"],"phone":"07"}]})";
const std::string partyLineJson =
    R"({"accountId":"p1","code":"11","nameAr":"x","nameEn":"Sam","opening":"1","receipts":"2",)"
    R"("chequesInHand":"0","payments":"0","returnedCheques":"0","journalDebit":"0","journalCredit":"0",)"
    R"("endorsed":"0","balance":"3","sales":"5","purchases":"0"})";
const std::string partyMovementsJson = R"({"from":"2024-01-01","to":"2024-03-31","total":)" + partyLineJson +
                                       R"(,"rows":[)" + partyLineJson + "]}";

OperationCase row(std::string name, Call call, std::string target, ScriptedReply reply,
                  std::string expectedCase) {
    return operationRow(std::move(name), std::move(call), "GET", prefix + target, std::nullopt,
                        std::move(reply), std::move(expectedCase));
}

OperationCase fileRow(std::string name, Call call, std::string target, ScriptedReply reply,
                      std::string expectedCase) {
    return accepting(
        row(std::move(name), std::move(call), std::move(target), std::move(reply), std::move(expectedCase)),
        fileAccept);
}

TEST_F(ReportOperationsTest, EveryOperationSendsItsRequestAndReadsItsReply) {
    // Statements: JSON rows carry the fewest items, file rows every item, so that each table line also
    // shows the order of its operation's query.
    const QString b1 = QStringLiteral("b1");
    const QString cc1 = QStringLiteral("cc1");
    const Call statement = [](api::Client c) {
        return caseOf(
            c, &api::Client::accountStatement,
            Ops::AccountStatement::Input{.path = company, .query = {QStringLiteral("a&1"), jan1, mar31}});
    };
    const Call statementFile = [b1, cc1](api::Client c) {
        return caseOf(
            c, &api::Client::accountStatementFile,
            Ops::AccountStatementFile::Input{.path = company,
                                             .query = {{QStringLiteral("a&1"), jan1, mar31, b1, cc1, false},
                                                       true,
                                                       false,
                                                       S::ReportFormat::xlsx,
                                                       S::FileLanguage::en}});
    };
    const Call trial = [](api::Client c) {
        return caseOf(c, &api::Client::trialBalance,
                      Ops::TrialBalance::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call trialFile = [b1, cc1](api::Client c) {
        return caseOf(c, &api::Client::trialBalanceFile,
                      Ops::TrialBalanceFile::Input{
                          .path = company,
                          .query = {{jan1, mar31, b1, cc1, true, 3, false, true, false, QStringLiteral("a0")},
                                    true,
                                    S::ReportFormat::csv,
                                    S::FileLanguage::ar}});
    };
    const Call income = [](api::Client c) {
        return caseOf(c, &api::Client::incomeStatement,
                      Ops::IncomeStatement::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call incomeFile = [b1, cc1](api::Client c) {
        return caseOf(c, &api::Client::incomeStatementFile,
                      Ops::IncomeStatementFile::Input{
                          .path = company,
                          .query = {{jan1, mar31, b1, cc1, false, 2, true, QStringLiteral("1500.25"), false},
                                    S::ReportFormat::pdf,
                                    S::FileLanguage::en}});
    };
    const Call balance = [](api::Client c) {
        return caseOf(c, &api::Client::balanceSheet,
                      Ops::BalanceSheet::Input{.path = company, .query = {{jan1, mar31}}});
    };
    const Call balanceFile = [b1, cc1](api::Client c) {
        return caseOf(c, &api::Client::balanceSheetFile,
                      Ops::BalanceSheetFile::Input{
                          .path = company,
                          .query = {{{jan1, mar31, b1, cc1, true, 4, false, QStringLiteral("0.5"), true},
                                     false,
                                     true,
                                     QStringLiteral("a 2")},
                                    S::ReportFormat::xlsx,
                                    S::FileLanguage::ar}});
    };
    const Call ifrsIncome = [](api::Client c) {
        return caseOf(c, &api::Client::ifrsIncomeStatement,
                      Ops::IfrsIncomeStatement::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call ifrsIncomeFile = [](api::Client c) {
        return caseOf(c, &api::Client::ifrsIncomeStatementFile,
                      Ops::IfrsIncomeStatementFile::Input{.path = company,
                                                          .query = {.report = {jan1, mar31},
                                                                    .format = S::ReportFormat::pdf,
                                                                    .language = S::FileLanguage::ar}});
    };
    const Call ifrsBalance = [](api::Client c) {
        return caseOf(c, &api::Client::ifrsBalanceSheet,
                      Ops::IfrsBalanceSheet::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call ifrsBalanceFile = [b1, cc1](api::Client c) {
        return caseOf(
            c, &api::Client::ifrsBalanceSheetFile,
            Ops::IfrsBalanceSheetFile::Input{.path = company,
                                             .query = {{jan1, mar31, b1, cc1, false, QStringLiteral("100"),
                                                        QStringLiteral("90"), true, false},
                                                       S::ReportFormat::csv,
                                                       S::FileLanguage::en}});
    };
    const Call cashFlow = [](api::Client c) {
        return caseOf(c, &api::Client::cashFlow,
                      Ops::CashFlow::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call cashFlowFile = [b1, cc1](api::Client c) {
        return caseOf(
            c, &api::Client::cashFlowFile,
            Ops::CashFlowFile::Input{.path = company,
                                     .query = {{jan1, mar31, b1, cc1, true, QStringLiteral("7"), false},
                                               S::ReportFormat::xlsx,
                                               S::FileLanguage::en}});
    };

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
    const Call movements = [](api::Client c) {
        return caseOf(c, &api::Client::movements,
                      Ops::Movements::Input{.path = company, .query = {jan1, mar31}});
    };
    const Call movementsFile = [b1, cc1](api::Client c) {
        return caseOf(
            c, &api::Client::movementsFile,
            Ops::MovementsFile::Input{
                .path = company,
                .query = {{jan1, mar31, b1, cc1, QStringLiteral("salesInvoice"), QStringLiteral("a1"),
                           S::MovementOrder::_type, false, QStringLiteral("d1")},
                          S::ReportFormat::pdf,
                          S::FileLanguage::ar}});
    };
    const Call documents = [](api::Client c) {
        return caseOf(c, &api::Client::findDocuments,
                      Ops::FindDocuments::Input{.path = company, .query = {QStringLiteral("12/3")}});
    };
    const Call expenses = [](api::Client c) {
        return caseOf(c, &api::Client::expenseAnalysis,
                      Ops::ExpenseAnalysis::Input{.path = company, .query = {2024}});
    };
    const Call expensesFile = [b1, cc1](api::Client c) {
        return caseOf(
            c, &api::Client::expenseAnalysisFile,
            Ops::ExpenseAnalysisFile::Input{
                .path = company, .query = {{2024, b1, cc1}, S::ReportFormat::csv, S::FileLanguage::en}});
    };
    const Call partyBalances = [](api::Client c) {
        return caseOf(c, &api::Client::partyBalances,
                      Ops::PartyBalances::Input{.path = company, .query = {mar31}});
    };
    const Call partyBalancesFile = [parties](api::Client c) {
        Ops::PartyCriteria chosen = parties;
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
    const Call partyStatements = [parties](api::Client c) {
        return caseOf(c, &api::Client::partyStatementsFile,
                      Ops::PartyStatementsFile::Input{
                          .path = company, .query = {{jan1, mar31, parties}, true, S::FileLanguage::en}});
    };
    const Call partyStatementsBare = [](api::Client c) {
        return caseOf(
            c, &api::Client::partyStatementsFile,
            Ops::PartyStatementsFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .language = S::FileLanguage::ar}});
    };

    const std::string period = "?from=2024-01-01&to=2024-03-31";
    const ScriptedReply pdf = ScriptedReply::file("application/pdf", "%PDF");
    const ScriptedReply none = ScriptedReply::empty(204);
    checkOperations({
        row("account statement", statement,
            "/account-statement?accountId=a%261&from=2024-01-01&to=2024-03-31",
            ScriptedReply::json(200, statementJson), "ok"),
        row("account statement, account missing", statement,
            "/account-statement?accountId=a%261&from=2024-01-01&to=2024-03-31",
            ScriptedReply::error(404, "account.notFound"), "notFound"),
        fileRow("account statement file", statementFile,
                "/account-statement/file?accountId=a%261&from=2024-01-01&to=2024-03-31&branchId=b1"
                "&costCentreId=cc1&inReportingCurrency=false&ages=true&items=false&format=xlsx&language=en",
                pdf, "ok"),
        row("trial balance", trial, "/trial-balance" + period, ScriptedReply::json(200, trialBalanceJson),
            "ok"),
        row("trial balance answered 204", trial, "/trial-balance" + period, none, "undocumented"),
        fileRow("trial balance file", trialFile,
                "/trial-balance/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=true&level=3&showZero=false&hideZeroClosing=true&includeClosing=false"
                "&underAccountId=a0&hideOpening=true&format=csv&language=ar",
                ScriptedReply::file("text/csv", "a,b"), "ok"),
        row("income statement", income, "/income-statement" + period, ScriptedReply::json(200, incomeJson),
            "ok"),
        fileRow("income statement file", incomeFile,
                "/income-statement/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=false&level=2&showZero=true&closingStock=1500.25&stockFromItems=false"
                "&format=pdf&language=en",
                pdf, "ok"),
        row("balance sheet", balance, "/balance-sheet" + period, ScriptedReply::json(200, balanceJson), "ok"),
        row("balance sheet refused", balance, "/balance-sheet" + period,
            ScriptedReply::error(422, "report.period"), "unprocessableContent"),
        fileRow("balance sheet file", balanceFile,
                "/balance-sheet/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=true&level=4&showZero=false&closingStock=0.5&stockFromItems=true"
                "&hideZeroClosing=false&hideOpening=true&underAccountId=a%202&format=xlsx&language=ar",
                pdf, "ok"),
        row("IFRS income statement", ifrsIncome, "/income-statement/ifrs" + period,
            ScriptedReply::json(200, ifrsJson), "ok"),
        fileRow("IFRS income statement file", ifrsIncomeFile,
                "/income-statement/ifrs/file" + period + "&format=pdf&language=ar", pdf, "ok"),
        row("IFRS balance sheet", ifrsBalance, "/balance-sheet/ifrs" + period,
            ScriptedReply::json(200, ifrsJson), "ok"),
        fileRow("IFRS balance sheet file", ifrsBalanceFile,
                "/balance-sheet/ifrs/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=false&closingStock=100&closingStockBefore=90&stockFromItems=true"
                "&showAccounts=false&format=csv&language=en",
                pdf, "ok"),
        fileRow("IFRS balance sheet file answered 204", ifrsBalanceFile,
                "/balance-sheet/ifrs/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=false&closingStock=100&closingStockBefore=90&stockFromItems=true"
                "&showAccounts=false&format=csv&language=en",
                none, "undocumented"),
        row("cash flow", cashFlow, "/cash-flow" + period, ScriptedReply::json(200, cashFlowJson), "ok"),
        row("cash flow, too many requests", cashFlow, "/cash-flow" + period,
            ScriptedReply::error(429, "server.busy"), "tooManyRequests"),
        fileRow("cash flow file", cashFlowFile,
                "/cash-flow/file?from=2024-01-01&to=2024-03-31&branchId=b1&costCentreId=cc1"
                "&inReportingCurrency=true&closingStock=7&stockFromItems=false&format=xlsx&language=en",
                pdf, "ok"),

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

// Every key of the sample replies reaches a field: decoding and encoding again gives the same JSON.
TEST_F(ReportOperationsTest, SampleRepliesSurviveARoundTrip) {
    const auto same = [](const std::string &text, auto decoded) {
        EXPECT_EQ(api::toJson(decoded), api::parseJson(QByteArray::fromStdString(text))) << text;
    };
    const auto read = []<class T>(const std::string &text, T *) {
        return api::decodeJson<T>(QByteArray::fromStdString(text));
    };
    same(statementJson, read(statementJson, static_cast<S::AccountStatement *>(nullptr)));
    same(trialBalanceJson, read(trialBalanceJson, static_cast<S::TrialBalance *>(nullptr)));
    same(incomeJson, read(incomeJson, static_cast<S::IncomeStatement *>(nullptr)));
    same(balanceJson, read(balanceJson, static_cast<S::BalanceSheet *>(nullptr)));
    same(ifrsJson, read(ifrsJson, static_cast<S::IfrsStatement *>(nullptr)));
    same(cashFlowJson, read(cashFlowJson, static_cast<S::CashFlowStatement *>(nullptr)));
    same(movementsJson, read(movementsJson, static_cast<S::Movements *>(nullptr)));
    same(documentsJson, read(documentsJson, static_cast<QList<S::FoundDocument> *>(nullptr)));
    same(expensesJson, read(expensesJson, static_cast<S::ExpenseAnalysis *>(nullptr)));
    same(partyBalancesJson, read(partyBalancesJson, static_cast<S::PartyBalances *>(nullptr)));
    same(partyMovementsJson, read(partyMovementsJson, static_cast<S::PartyMovements *>(nullptr)));
}

// The trial balance's optional items keep their places whichever are set; false is sent, absent is not.
TEST_F(ReportOperationsTest, TrialBalanceQueriesKeepTheirOrder) {
    struct Row {
        const char *name;
        Ops::TrialBalance::Input::Query query;
        std::string sent;
    };
    const std::vector<Row> rows = {
        {"the period alone", {jan1, mar31}, "from=2024-01-01&to=2024-03-31"},
        {"level and showZero, no includeClosing",
         {.from = jan1, .to = mar31, .level = 2, .showZero = true},
         "from=2024-01-01&to=2024-03-31&level=2&showZero=true"},
        {"a false flag is sent",
         {.from = jan1, .to = mar31, .inReportingCurrency = false, .showZero = false},
         "from=2024-01-01&to=2024-03-31&inReportingCurrency=false&showZero=false"},
        {"branch and the account above, texts escaped",
         {.from = jan1,
          .to = mar31,
          .branchId = QStringLiteral("b 1"),
          .underAccountId = QStringLiteral("a/2")},
         "from=2024-01-01&to=2024-03-31&branchId=b%201&underAccountId=a%2F2"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(sentQuery(server, client(), &api::Client::trialBalance,
                            Ops::TrialBalance::Input{.path = company, .query = r.query}),
                  r.sent);
    }

    // The file's query always ends with the format and the language, after hideOpening when it is set.
    using FileQuery = Ops::TrialBalanceFile::Input::Query;
    const auto fileQuery = [&](FileQuery query) {
        return sentQuery(server, client(), &api::Client::trialBalanceFile,
                         Ops::TrialBalanceFile::Input{.path = company, .query = std::move(query)});
    };
    EXPECT_EQ(
        fileQuery({.report = {jan1, mar31}, .format = S::ReportFormat::pdf, .language = S::FileLanguage::ar}),
        "from=2024-01-01&to=2024-03-31&format=pdf&language=ar");
    EXPECT_EQ(fileQuery({.report = {.from = jan1, .to = mar31, .level = 1},
                         .hideOpening = false,
                         .format = S::ReportFormat::xlsx,
                         .language = S::FileLanguage::en}),
              "from=2024-01-01&to=2024-03-31&level=1&hideOpening=false&format=xlsx&language=en");
}

// A closing-stock amount goes out as the decimal text it is, only when set, between the reporting-currency
// flag and the stock-from-items flag; the comparison period's amount follows it in the IFRS statements.
TEST_F(ReportOperationsTest, ClosingStockTakesItsPlaceOnlyWhenSet) {
    const auto income = [&](Ops::IncomeStatement::Input::Query query) {
        return sentQuery(server, client(), &api::Client::incomeStatement,
                         Ops::IncomeStatement::Input{.path = company, .query = std::move(query)});
    };
    const auto ifrs = [&](Ops::IfrsIncomeStatement::Input::Query query) {
        return sentQuery(server, client(), &api::Client::ifrsIncomeStatement,
                         Ops::IfrsIncomeStatement::Input{.path = company, .query = std::move(query)});
    };
    const auto cashFlow = [&](Ops::CashFlow::Input::Query query) {
        return sentQuery(server, client(), &api::Client::cashFlow,
                         Ops::CashFlow::Input{.path = company, .query = std::move(query)});
    };
    EXPECT_EQ(income({.from = jan1, .to = mar31, .inReportingCurrency = true, .stockFromItems = false}),
              "from=2024-01-01&to=2024-03-31&inReportingCurrency=true&stockFromItems=false");
    EXPECT_EQ(income({.from = jan1,
                      .to = mar31,
                      .inReportingCurrency = true,
                      .level = 3,
                      .showZero = false,
                      .closingStock = QStringLiteral("-1234567.891"),
                      .stockFromItems = false}),
              "from=2024-01-01&to=2024-03-31&inReportingCurrency=true&level=3&showZero=false"
              "&closingStock=-1234567.891&stockFromItems=false");
    EXPECT_EQ(ifrs({.from = jan1,
                    .to = mar31,
                    .inReportingCurrency = false,
                    .closingStock = QStringLiteral("10.5"),
                    .stockFromItems = true,
                    .showAccounts = false}),
              "from=2024-01-01&to=2024-03-31&inReportingCurrency=false&closingStock=10.5&stockFromItems=true"
              "&showAccounts=false");
    EXPECT_EQ(ifrs({.from = jan1, .to = mar31, .closingStockBefore = QStringLiteral("3")}),
              "from=2024-01-01&to=2024-03-31&closingStockBefore=3");
    EXPECT_EQ(cashFlow({.from = jan1, .to = mar31, .inReportingCurrency = false}),
              "from=2024-01-01&to=2024-03-31&inReportingCurrency=false");
}

// The enumerations' `null` cases are values sent as "null"; an absent one sends nothing, and the account
// type travels as "type".
TEST_F(ReportOperationsTest, ReportQueriesSendNullCasesAndLeaveAbsentItemsOut) {
    const auto movements = [&](Ops::Movements::Input::Query query) {
        return sentQuery(server, client(), &api::Client::movements,
                         Ops::Movements::Input{.path = company, .query = std::move(query)});
    };
    const auto balances = [&](Ops::PartyBalances::Input::Query query) {
        return sentQuery(server, client(), &api::Client::partyBalances,
                         Ops::PartyBalances::Input{.path = company, .query = std::move(query)});
    };
    const auto expensesFile = [&](Ops::ExpenseAnalysisFile::Input::Query query) {
        return sentQuery(server, client(), &api::Client::expenseAnalysisFile,
                         Ops::ExpenseAnalysisFile::Input{.path = company, .query = std::move(query)});
    };
    EXPECT_EQ(movements({.from = jan1, .to = mar31, .order = S::MovementOrder::null}),
              "from=2024-01-01&to=2024-03-31&order=null");
    EXPECT_EQ(movements({.from = jan1,
                         .to = mar31,
                         .accountId = QStringLiteral("a1"),
                         .order = S::MovementOrder::date,
                         .onlyCostCentres = false}),
              "from=2024-01-01&to=2024-03-31&accountId=a1&order=date&onlyCostCentres=false");
    EXPECT_EQ(
        balances({.date = mar31, .parties = {.side = S::PartySide::null, .order = S::PartyOrder::null}}),
        "date=2024-03-31&side=null&order=null");
    EXPECT_EQ(balances({.date = mar31, .parties = {._type = S::AccountType::customer}}),
              "date=2024-03-31&type=customer");
    EXPECT_EQ(
        expensesFile({.report = {2024}, .format = S::ReportFormat::pdf, .language = S::FileLanguage::ar}),
        "year=2024&format=pdf&language=ar");
}

// Every file operation: the case follows the content type that came, whatever format was asked for (here
// always a spreadsheet); no Content-Type means PDF; JSON and other types fail the call.
TEST_F(ReportOperationsTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    const auto xlsx = S::ReportFormat::xlsx;
    const auto en = S::FileLanguage::en;
    const std::vector<FileOperation> operations = {
        fileOperation(
            "accountStatementFile", &api::Client::accountStatementFile,
            Ops::AccountStatementFile::Input{
                .path = company,
                .query = {.report = {QStringLiteral("a1"), jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "trialBalanceFile", &api::Client::trialBalanceFile,
            Ops::TrialBalanceFile::Input{.path = company,
                                         .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "incomeStatementFile", &api::Client::incomeStatementFile,
            Ops::IncomeStatementFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "balanceSheetFile", &api::Client::balanceSheetFile,
            Ops::BalanceSheetFile::Input{
                .path = company, .query = {.report = {{jan1, mar31}}, .format = xlsx, .language = en}}),
        fileOperation(
            "ifrsIncomeStatementFile", &api::Client::ifrsIncomeStatementFile,
            Ops::IfrsIncomeStatementFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "ifrsBalanceSheetFile", &api::Client::ifrsBalanceSheetFile,
            Ops::IfrsBalanceSheetFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "cashFlowFile", &api::Client::cashFlowFile,
            Ops::CashFlowFile::Input{.path = company,
                                     .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "movementsFile", &api::Client::movementsFile,
            Ops::MovementsFile::Input{.path = company,
                                      .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation("expenseAnalysisFile", &api::Client::expenseAnalysisFile,
                      Ops::ExpenseAnalysisFile::Input{
                          .path = company, .query = {.report = {2024}, .format = xlsx, .language = en}}),
        fileOperation("partyBalancesFile", &api::Client::partyBalancesFile,
                      Ops::PartyBalancesFile::Input{
                          .path = company, .query = {.report = {mar31}, .format = xlsx, .language = en}}),
        fileOperation(
            "partyMovementsFile", &api::Client::partyMovementsFile,
            Ops::PartyMovementsFile::Input{
                .path = company, .query = {.report = {jan1, mar31}, .format = xlsx, .language = en}}),
        fileOperation("partyStatementsFile", &api::Client::partyStatementsFile,
                      Ops::PartyStatementsFile::Input{.path = company,
                                                      .query = {.report = {jan1, mar31}, .language = en}}),
    };
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"Text/CSV; charset=utf-8", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/html", std::nullopt},
    };
    expectFileKinds(server, client(), operations, rows, std::string("\x00\x01PK\r\n\xff", 7),
                    api::journals::renderedFileMaxBytes);
}

// A report file is collected under the rendered-file cap while it arrives: one byte over, declared by the
// reply, is refused before the body is read.
TEST_F(ReportOperationsTest, ReportFilesAreCollectedUnderTheCap) {
    ScriptedReply big = ScriptedReply::file("text/csv", "");
    big.declaredLength = size_t(api::journals::renderedFileMaxBytes + 1);
    server.enqueue(big);
    const api::FileBody body = run(fileBodyOf(
        client(), &api::Client::partyStatementsFile,
        Ops::PartyStatementsFile::Input{
            .path = company, .query = {.report = {jan1, mar31}, .language = S::FileLanguage::ar}}));
    EXPECT_EQ(body.kind(), api::FileBody::Kind::csv);
    const std::exception_ptr refused = failure(body.csv().collect(api::journals::renderedFileMaxBytes));
    const auto *tooMany = api::errorAs<api::TooManyBytes>(refused);
    ASSERT_NE(tooMany, nullptr);
    EXPECT_EQ(tooMany->limit, api::journals::renderedFileMaxBytes);
}

} // namespace
