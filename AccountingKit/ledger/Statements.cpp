// The income statement, the balance sheet, their IFRS layouts and the cash flow statement, as tables and
// as rendered files.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "statements/Operations.h"

namespace kit {

namespace S = Components::Schemas;

namespace {

// Filled by position, so the order must follow the members of StatementQuery. Four options are
// left out: the closing stock of the comparison period, the two hiding choices and the account to
// start under. The level passes through int32Item, which can fail, so callers build this inside a
// coroutine body.
Operations::StatementQuery incomeQuery(const ReportFilter &filter, const StatementOptions &options) {
    return {filter.from.iso(),
            filter.to.iso(),
            filter.branchId,
            filter.costCentreId,
            filter.inReportingCurrency,
            int32Item("level", options.level),
            options.showZero,
            decimalText(options.closingStock),
            options.stockFromItems};
}

// The income query is nested as the first member, so whatever is changed in incomeQuery changes
// the balance sheet's request as well, including the range check on the level. The three items
// after it are sent for the balance sheet only.
Operations::BalanceSheetQuery balanceQuery(const ReportFilter &filter, const StatementOptions &options) {
    return {incomeQuery(filter, options), options.hideZeroClosing, options.hideOpening,
            options.underAccountId};
}

// Takes no level and therefore makes no range check, which is why the IFRS methods below can be
// plain functions. It adds the comparison period's closing stock and the choice to show accounts,
// and leaves out showZero, the hiding choices and the account to start under.
Operations::IfrsStatementQuery ifrsQuery(const ReportFilter &filter, const StatementOptions &options) {
    return {filter.from.iso(),
            filter.to.iso(),
            filter.branchId,
            filter.costCentreId,
            filter.inReportingCurrency,
            decimalText(options.closingStock),
            decimalText(options.closingStockBefore),
            options.stockFromItems,
            options.showAccounts};
}

// No options: neither the closing stock nor its source is sent.
Operations::CashFlowQuery cashQuery(const ReportFilter &filter) {
    return {filter.from.iso(), filter.to.iso(), filter.branchId, filter.costCentreId,
            filter.inReportingCurrency};
}

} // namespace

// The plain layouts send the level, which must fit 32 bits: these are coroutines, so that a level out of
// range fails the task as a refused call does, not the caller.

QCoro::Task<S::IncomeStatement> CompanyBooks::incomeStatement(ReportFilter filter,
                                                              StatementOptions options) const {
    // A level of 3000000000 is above 2147483647 and fails here, before any call is made. The
    // exception is kept in the task and comes out when the caller awaits it.
    Operations::IncomeStatement::Input input{.path = path(), .query = incomeQuery(filter, options)};
    QCoro::Task<S::IncomeStatement> call =
        askOk(owner->client, &api::Client::incomeStatement, std::move(input));
    // The filter and options are taken by value, so the coroutine holds its own copies while it is
    // suspended here; references could outlive what they point to.
    S::IncomeStatement statement = co_await std::move(call);
    co_return statement;
}

QCoro::Task<QByteArray> CompanyBooks::incomeStatementFile(ReportFilter filter, StatementOptions options,
                                                          S::ReportFormat format) const {
    // The same query as incomeStatement, with the format and language after it, so the file and
    // the table are asked for with the same choices.
    Operations::IncomeStatementFile::Input input{
        .path = path(), .query = {incomeQuery(filter, options), format, fileLanguage()}};
    QCoro::Task<QByteArray> call =
        askFile(owner->client, &api::Client::incomeStatementFile, std::move(input));
    QByteArray bytes = co_await std::move(call);
    co_return bytes;
}

QCoro::Task<S::BalanceSheet> CompanyBooks::balanceSheet(ReportFilter filter, StatementOptions options) const {
    // The level is checked inside incomeQuery, which balanceQuery calls, so this method must stay
    // a coroutine although no number is narrowed in plain sight.
    Operations::BalanceSheet::Input input{.path = path(), .query = balanceQuery(filter, options)};
    QCoro::Task<S::BalanceSheet> call = askOk(owner->client, &api::Client::balanceSheet, std::move(input));
    S::BalanceSheet sheet = co_await std::move(call);
    co_return sheet;
}

QCoro::Task<QByteArray> CompanyBooks::balanceSheetFile(ReportFilter filter, StatementOptions options,
                                                       S::ReportFormat format) const {
    // Nesting goes two deep: the file's query holds the balance sheet's query, which holds the
    // income query. Each layer is filled by position.
    Operations::BalanceSheetFile::Input input{
        .path = path(), .query = {balanceQuery(filter, options), format, fileLanguage()}};
    QCoro::Task<QByteArray> call = askFile(owner->client, &api::Client::balanceSheetFile, std::move(input));
    QByteArray bytes = co_await std::move(call);
    co_return bytes;
}

// Nothing in these methods reads isIfrs from the options: the caller picks the layout by calling
// this method or incomeStatement.
QCoro::Task<S::IfrsStatement> CompanyBooks::ifrsIncomeStatement(ReportFilter filter,
                                                                StatementOptions options) const {
    Operations::IfrsIncomeStatement::Input input{.path = path(), .query = ifrsQuery(filter, options)};
    return askOk(owner->client, &api::Client::ifrsIncomeStatement, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::ifrsIncomeStatementFile(ReportFilter filter, StatementOptions options,
                                                              S::ReportFormat format) const {
    Operations::IfrsIncomeStatementFile::Input input{
        .path = path(), .query = {ifrsQuery(filter, options), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::ifrsIncomeStatementFile, std::move(input));
}

// Shares its query and its result type with ifrsIncomeStatement, so the result's type does not
// tell a caller which statement it holds; the operation's input and the client method make the
// difference.
QCoro::Task<S::IfrsStatement> CompanyBooks::ifrsBalanceSheet(ReportFilter filter,
                                                             StatementOptions options) const {
    Operations::IfrsBalanceSheet::Input input{.path = path(), .query = ifrsQuery(filter, options)};
    return askOk(owner->client, &api::Client::ifrsBalanceSheet, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::ifrsBalanceSheetFile(ReportFilter filter, StatementOptions options,
                                                           S::ReportFormat format) const {
    // Built from ifrsQuery like the table, so a change made there reaches both IFRS statements and
    // both of their files.
    Operations::IfrsBalanceSheetFile::Input input{
        .path = path(), .query = {ifrsQuery(filter, options), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::ifrsBalanceSheetFile, std::move(input));
}

// Takes the filter alone, so choices made for the other statements, such as a closing stock,
// cannot influence this one.
QCoro::Task<S::CashFlowStatement> CompanyBooks::cashFlow(ReportFilter filter) const {
    Operations::CashFlow::Input input{.path = path(), .query = cashQuery(filter)};
    return askOk(owner->client, &api::Client::cashFlow, std::move(input));
}

QCoro::Task<QByteArray> CompanyBooks::cashFlowFile(ReportFilter filter, S::ReportFormat format) const {
    // The language is read when the method is called, not when the file arrives, so a later change
    // of language does not affect a request already built.
    Operations::CashFlowFile::Input input{.path = path(),
                                          .query = {cashQuery(filter), format, fileLanguage()}};
    return askFile(owner->client, &api::Client::cashFlowFile, std::move(input));
}

} // namespace kit
