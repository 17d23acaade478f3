// The report operations' query items in their order: the trial balance's, the closing stock's place, the
// null cases sent and absent items left out; and report files collected under the cap.
#include "api/ReportRows.h"

using namespace report_testing;

namespace {

// Every key of the sample replies reaches a field: decoding and encoding again gives the same JSON.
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
