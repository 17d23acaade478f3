// Financial statement operations: the account statement, the trial balance, the income statement and the
// balance sheet in their plain and IFRS layouts, and the cash flow statement, each as a record and as a
// file the server renders. A file's query repeats the record's items, then asks for a format and a
// language.
#pragma once

#include "core/Operation.h"
#include "records/ReportFiles.h"
#include "statements/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Days are ISO texts; decimal amounts (the closing stock) are plain decimal texts. A file's query holds its
// report's query first, its items in their places.

struct AccountStatementQuery {
    // Required, as this statement is about a single account. The other reports here either take no
    // account or take the optional underAccountId.
    QString accountId;
    QString from;
    QString to;
    // An absent optional is left out of the query, whereas an empty text is a present value; reset
    // the optional to ask for no particular branch.
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    // Absent and false are different requests: the first leaves the choice to the server, the
    // second states it.
    std::optional<bool> inReportingCurrency = std::nullopt;
    API_FIELDS(AccountStatementQuery, accountId, from, to, branchId, costCentreId, inReportingCurrency)
};

// Written out instead of using ReportFileQuery because two items of its own stand between the
// report's items and the format. The order is the six report items, then ages, items, format,
// language.
struct AccountStatementFileQuery {
    AccountStatementQuery report{};
    // This and `items` can be asked of the file only; AccountStatementQuery has neither.
    std::optional<bool> ages = std::nullopt;
    std::optional<bool> items = std::nullopt;
    // Format and language are not optional, so set both: the braces give a definite starting
    // value, not a considered choice.
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(AccountStatementFileQuery, report, ages, items, format, language)
};

// `includeClosing` exists on the server; the books leave it out.
struct TrialBalanceQuery {
    QString from;
    QString to;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<bool> inReportingCurrency = std::nullopt;
    // Zero is a level like any other number here; only std::nullopt means that no level is asked
    // for.
    std::optional<qint32> level = std::nullopt;
    // showZero and hideZeroClosing are separate items, and setting one does not change the other.
    std::optional<bool> showZero = std::nullopt;
    std::optional<bool> hideZeroClosing = std::nullopt;
    std::optional<bool> includeClosing = std::nullopt;
    std::optional<QString> underAccountId = std::nullopt;
    // includeClosing keeps its place in the list even though it stays unset, so that if it is ever
    // set it goes between hideZeroClosing and underAccountId.
    API_FIELDS(TrialBalanceQuery, from, to, branchId, costCentreId, inReportingCurrency, level, showZero,
               hideZeroClosing, includeClosing, underAccountId)
};

// Has its own type for the same reason as the account statement's file: hideOpening comes between
// the report's items and the format.
struct TrialBalanceFileQuery {
    TrialBalanceQuery report{};
    // Affects the file alone. The record has no such item, and its rows carry the opening amounts
    // as plain members. For the balance sheet, by contrast, hideOpening belongs to the record's
    // query too.
    std::optional<bool> hideOpening = std::nullopt;
    S::ReportFormat format{};
    S::FileLanguage language{};
    API_FIELDS(TrialBalanceFileQuery, report, hideOpening, format, language)
};

// The income statement's items; the balance sheet adds three of its own.
struct StatementQuery {
    // These items serve four operations: the income statement and its file, and, nested in
    // BalanceSheetQuery, the balance sheet and its file. A member added or moved here changes the
    // query of all four.
    QString from;
    QString to;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<bool> inReportingCurrency = std::nullopt;
    std::optional<qint32> level = std::nullopt;
    std::optional<bool> showZero = std::nullopt;
    // Decimal text such as "1250.75", which keeps the digits exact. It is independent of
    // stockFromItems in this struct; both can be set, and the server decides what that means.
    std::optional<QString> closingStock = std::nullopt;
    std::optional<bool> stockFromItems = std::nullopt;
    API_FIELDS(StatementQuery, from, to, branchId, costCentreId, inReportingCurrency, level, showZero,
               closingStock, stockFromItems)
};

// Nesting puts the nine StatementQuery items first, so hideZeroClosing is the tenth item. In
// TrialBalanceQuery the same name is the eighth and is followed by includeClosing, which is why
// the two reports do not share a tail.
struct BalanceSheetQuery {
    StatementQuery statement{};
    std::optional<bool> hideZeroClosing = std::nullopt;
    std::optional<bool> hideOpening = std::nullopt;
    std::optional<QString> underAccountId = std::nullopt;
    API_FIELDS(BalanceSheetQuery, statement, hideZeroClosing, hideOpening, underAccountId)
};

// The IFRS income statement and balance sheet take the same items.
struct IfrsStatementQuery {
    // StatementQuery cannot be nested here: this query has no level or showZero, and
    // closingStockBefore stands between closingStock and stockFromItems.
    QString from;
    QString to;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<bool> inReportingCurrency = std::nullopt;
    std::optional<QString> closingStock = std::nullopt;
    // The query gives no days for that period; the reply names them in IfrsStatement::beforeFrom
    // and beforeTo.
    std::optional<QString> closingStockBefore = std::nullopt; // of the comparison period
    std::optional<bool> stockFromItems = std::nullopt;
    std::optional<bool> showAccounts = std::nullopt;
    API_FIELDS(IfrsStatementQuery, from, to, branchId, costCentreId, inReportingCurrency, closingStock,
               closingStockBefore, stockFromItems, showAccounts)
};

// The items of StatementQuery in the same order, without level and showZero. Being a separate
// type, it keeps a caller from setting two items this report does not take. The file form wraps it
// in ReportFileQuery, which adds nothing between these items and its own.
struct CashFlowQuery {
    QString from;
    QString to;
    std::optional<QString> branchId = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<bool> inReportingCurrency = std::nullopt;
    std::optional<QString> closingStock = std::nullopt;
    std::optional<bool> stockFromItems = std::nullopt;
    // Seven items, in the order they are declared; keep both lists alike when adding one.
    API_FIELDS(CashFlowQuery, from, to, branchId, costCentreId, inReportingCurrency, closingStock,
               stockFromItems)
};

} // namespace Operations

// Account statement
API_OPERATION(AccountStatement, "accountStatement", get,
              "/api/v1/workspaces/{}/companies/{}/reports/account-statement", CompanyPath,
              AccountStatementQuery, NoBody, JsonOk<S::AccountStatement>)
API_OPERATION(AccountStatementFile, "accountStatementFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/account-statement/file", CompanyPath,
              AccountStatementFileQuery, NoBody, FileOk)

// Trial balance
API_OPERATION(TrialBalance, "trialBalance", get, "/api/v1/workspaces/{}/companies/{}/reports/trial-balance",
              CompanyPath, TrialBalanceQuery, NoBody, JsonOk<S::TrialBalance>)
API_OPERATION(TrialBalanceFile, "trialBalanceFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/trial-balance/file", CompanyPath,
              TrialBalanceFileQuery, NoBody, FileOk)

// Income statement and balance sheet
API_OPERATION(IncomeStatement, "incomeStatement", get,
              "/api/v1/workspaces/{}/companies/{}/reports/income-statement", CompanyPath, StatementQuery,
              NoBody, JsonOk<S::IncomeStatement>)
API_OPERATION(IncomeStatementFile, "incomeStatementFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/income-statement/file", CompanyPath,
              ReportFileQuery<StatementQuery>, NoBody, FileOk)
API_OPERATION(BalanceSheet, "balanceSheet", get, "/api/v1/workspaces/{}/companies/{}/reports/balance-sheet",
              CompanyPath, BalanceSheetQuery, NoBody, JsonOk<S::BalanceSheet>)
API_OPERATION(BalanceSheetFile, "balanceSheetFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/balance-sheet/file", CompanyPath,
              ReportFileQuery<BalanceSheetQuery>, NoBody, FileOk)

// IFRS layout
API_OPERATION(IfrsIncomeStatement, "ifrsIncomeStatement", get,
              "/api/v1/workspaces/{}/companies/{}/reports/income-statement/ifrs", CompanyPath,
              IfrsStatementQuery, NoBody, JsonOk<S::IfrsStatement>)
API_OPERATION(IfrsIncomeStatementFile, "ifrsIncomeStatementFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/income-statement/ifrs/file", CompanyPath,
              ReportFileQuery<IfrsStatementQuery>, NoBody, FileOk)
API_OPERATION(IfrsBalanceSheet, "ifrsBalanceSheet", get,
              "/api/v1/workspaces/{}/companies/{}/reports/balance-sheet/ifrs", CompanyPath,
              IfrsStatementQuery, NoBody, JsonOk<S::IfrsStatement>)
API_OPERATION(IfrsBalanceSheetFile, "ifrsBalanceSheetFile", get,
              "/api/v1/workspaces/{}/companies/{}/reports/balance-sheet/ifrs/file", CompanyPath,
              ReportFileQuery<IfrsStatementQuery>, NoBody, FileOk)

// Cash flow
API_OPERATION(CashFlow, "cashFlow", get, "/api/v1/workspaces/{}/companies/{}/reports/cash-flow", CompanyPath,
              CashFlowQuery, NoBody, JsonOk<S::CashFlowStatement>)
API_OPERATION(CashFlowFile, "cashFlowFile", get, "/api/v1/workspaces/{}/companies/{}/reports/cash-flow/file",
              CompanyPath, ReportFileQuery<CashFlowQuery>, NoBody, FileOk)
