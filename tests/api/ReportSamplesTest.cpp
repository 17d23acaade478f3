// The report operations' sample replies read and written back, and the case a rendered file takes from the
// content type that arrives.
#include "api/ReportRows.h"

using namespace report_testing;

namespace {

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

} // namespace
