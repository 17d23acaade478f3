// The financial statement operations over the loopback server: the request each one sends and the case each
// reply becomes, and the case a rendered file takes from the content type that arrives. The movement and
// party reports are in ReportMovementsTest.cpp, the order of the query items in ReportRepliesTest.cpp, the
// sample replies in ReportSamplesTest.cpp.
#include "api/ReportRows.h"

using namespace report_testing;

namespace {

// Works in two halves: the Calls fix the input of each operation, and the table passed to
// checkOperations gives the request and the case expected for each. The inputs are mostly
// positional, so a value put in the wrong place shows up in the table as a query item with the
// wrong name or order.
TEST_F(ReportOperationsTest, EveryStatementOperationSendsItsRequestAndReadsItsReply) {
    // Statements: JSON rows carry the fewest items, file rows every item, so that each table line also
    // shows the order of its operation's query.
    const Call statement = [](api::Client c) {
        // The ampersand in the account id would split the query if sent raw, so the table expects
        // it as a%261.
        return caseOf(
            c, &api::Client::accountStatement,
            Ops::AccountStatement::Input{.path = company, .query = {QStringLiteral("a&1"), jan1, mar31}});
    };
    // The inner braces are the statement's own criteria, ending with inReportingCurrency=false.
    // After them come ages and items, then the format and language. The two flags differ, so
    // swapping them would change the query.
    const Call statementFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::accountStatementFile,
            Ops::AccountStatementFile::Input{.path = company,
                                             .query = {{QStringLiteral("a&1"), jan1, mar31, b1, cc1, false},
                                                       true,
                                                       false,
                                                       S::ReportFormat::xlsx,
                                                       S::FileLanguage::en}});
    };
    // With the period alone, the level and the flags stay unset and must not appear in the
    // request.
    const Call trial = [](api::Client c) {
        return caseOf(c, &api::Client::trialBalance,
                      Ops::TrialBalance::Input{.path = company, .query = {jan1, mar31}});
    };
    // The flags after the level alternate, false, true, false for showZero, hideZeroClosing and
    // includeClosing, so exchanging two neighbours is noticed. hideOpening sits outside the inner
    // braces and therefore follows underAccountId in the query.
    const Call trialFile = [](api::Client c) {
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
    // The closing stock is a text, so 1500.25 goes out digit for digit, with no floating-point
    // number in between.
    const Call incomeFile = [](api::Client c) {
        return caseOf(c, &api::Client::incomeStatementFile,
                      Ops::IncomeStatementFile::Input{
                          .path = company,
                          .query = {{jan1, mar31, b1, cc1, false, 2, true, QStringLiteral("1500.25"), false},
                                    S::ReportFormat::pdf,
                                    S::FileLanguage::en}});
    };
    // The extra pair of braces is needed because the balance sheet's criteria wrap a further
    // record, which holds the period.
    const Call balance = [](api::Client c) {
        return caseOf(c, &api::Client::balanceSheet,
                      Ops::BalanceSheet::Input{.path = company, .query = {{jan1, mar31}}});
    };
    // Three levels deep: the period, branch, level and stock innermost, then hideZeroClosing,
    // hideOpening and the account, then the format and language. The query runs from the inside
    // out. The space in "a 2" must arrive as %20, not as a plus sign.
    const Call balanceFile = [](api::Client c) {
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
    // Sets just the report's period, the format and the language, so its row expects those items
    // and nothing between them.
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
    // closingStock and closingStockBefore are neighbouring texts that the compiler cannot tell
    // apart. The different values 100 and 90 make an exchange visible in the query.
    const Call ifrsBalanceFile = [](api::Client c) {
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
    // The last three values of the inner braces are inReportingCurrency, closingStock and
    // stockFromItems; a cash flow has no level or showZero between them.
    const Call cashFlowFile = [](api::Client c) {
        return caseOf(
            c, &api::Client::cashFlowFile,
            Ops::CashFlowFile::Input{.path = company,
                                     .query = {{jan1, mar31, b1, cc1, true, QStringLiteral("7"), false},
                                               S::ReportFormat::xlsx,
                                               S::FileLanguage::en}});
    };

    // Failures are spread over the operations instead of repeated for each: 404, 422 and 429
    // become their named cases, and a 204 is "undocumented" for a JSON operation and a file
    // operation alike. Several file rows ask for a spreadsheet or CSV and are answered with a PDF,
    // which is still "ok", since the case names the outcome and not the kind of file.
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

    });
}

// Every file operation: the case follows the content type that came, whatever format was asked for (here
// always a spreadsheet); no Content-Type means PDF; JSON and other types fail the call.
TEST_F(ReportOperationsTest, FileRepliesTakeTheCaseOfTheirContentType) {
    using Kind = api::FileBody::Kind;
    // One format for every operation that takes one, so that a kind other than a spreadsheet can
    // only have come from the reply.
    const auto xlsx = S::ReportFormat::xlsx;
    const auto en = S::FileLanguage::en;
    // Holds each file operation with the smallest input it accepts, as the query is not the
    // subject here. A new file operation has to be added by hand. partyStatementsFile passes no
    // format, because its query has none.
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
    // An empty kind means that the call must fail. The CSV row mixes upper and lower case and adds
    // a charset, so the type has to be matched without regard to case and without its parameters.
    // An empty content type stands for a reply that sends no such header, and that one reads as
    // PDF.
    const std::vector<FileKindRow> rows = {
        {"application/pdf", Kind::pdf},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
         Kind::applicationVnd_openxmlformatsOfficedocument_spreadsheetml_sheet},
        {"Text/CSV; charset=utf-8", Kind::csv},
        {std::nullopt, Kind::pdf},
        {"application/json", std::nullopt},
        {"text/html", std::nullopt},
    };
    // The length of 7 is spelled out because the first byte is a NUL, and without it the string
    // would be empty. The bytes are the same for each row and do not begin like a PDF, so the kind
    // cannot have been worked out from the content. The NUL, the line break and the \xff byte
    // would also show up any handling of the file as text.
    expectFileKinds(server, client(), operations, rows, std::string("\x00\x01PK\r\n\xff", 7),
                    api::journals::renderedFileMaxBytes);
}

} // namespace
