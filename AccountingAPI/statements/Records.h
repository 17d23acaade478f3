// The records of the financial statements: the account statement, the trial balance, the income statement
// and balance sheet in their plain and IFRS layouts, and the cash flow statement. Amounts and days stay the
// texts the server sent.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

// ---------------------------------------------------------------------------------------------------------
// Account statement

struct StatementLine {
    QString date;
    // Plain text and not an enum, so a source type this client has no name for can still be read.
    // The type, id and number together identify the document behind the line.
    QString sourceType;
    QString sourceId;
    QString sourceNumber;
    // An optional starts empty even without an initialiser. The bool after it needs one, since a
    // plain bool member would otherwise start with an indeterminate value.
    std::optional<QString> reference;
    bool isReversal = false;
    std::optional<QString> description;
    std::optional<QString> costCentreId;
    QString currency;
    // This pair goes with the line's own `currency`. Lines may name different currencies, so do
    // not add these amounts up across lines without checking it.
    QString currencyDebit;
    QString currencyCredit;
    QString debit;
    QString credit;
    // Comes from the server with the line and is not worked out here; sorting or filtering the
    // lines leaves it as it was.
    QString balance;
    API_FIELDS(StatementLine, date, sourceType, sourceId, sourceNumber, reference, isReversal, description,
               costCentreId, currency, currencyDebit, currencyCredit, debit, credit, balance)
};

// Five amounts as sent. Nothing here checks that the other four add up to `all`.
struct ChequeTotals {
    QString all;
    QString collected;
    QString notCollected;
    QString returned;
    QString stopped;
    API_FIELDS(ChequeTotals, all, collected, notCollected, returned, stopped)
};

// The reply to the accountStatement operation. Opening and closing are one text each, unlike the
// trial balance, which splits them into a debit and a credit column. The totals are members of
// their own, so they can be read even when `lines` is empty.
struct AccountStatement {
    QString accountId;
    QString from;
    QString to;
    QString openingBalance;
    QString totalDebit;
    QString totalCredit;
    QString closingBalance;
    QList<StatementLine> lines;
    std::optional<QList<QString>> ages; // one amount per age bucket; the server chooses how many
    // Absent means the reply has no cheque totals, which is not the same as totals of zero.
    std::optional<ChequeTotals> cheques;
    API_FIELDS(AccountStatement, accountId, from, to, openingBalance, totalDebit, totalCredit, closingBalance,
               lines, ages, cheques)
};

// ---------------------------------------------------------------------------------------------------------
// Trial balance

struct TrialBalanceRow {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    // The row has no parent id; level and isGroup are all it says about its place among the
    // accounts. Keep the order of the rows as received, or the nesting can no longer be told.
    qint32 level = 0;
    bool isGroup = false;
    QString openingDebit;
    QString openingCredit;
    QString debit;
    QString credit;
    QString closingDebit;
    QString closingCredit;
    API_FIELDS(TrialBalanceRow, accountId, code, nameAr, nameEn, level, isGroup, openingDebit, openingCredit,
               debit, credit, closingDebit, closingCredit)
};

// Repeats the six amounts of a row for the whole report. Take the totals from here and not by
// adding the rows: the rows may hold groups as well as accounts, and a sum over both could count
// an amount twice.
struct TrialBalance {
    QString from;
    QString to;
    QString openingDebit;
    QString openingCredit;
    QString debit;
    QString credit;
    QString closingDebit;
    QString closingCredit;
    QList<TrialBalanceRow> rows;
    API_FIELDS(TrialBalance, from, to, openingDebit, openingCredit, debit, credit, closingDebit,
               closingCredit, rows)
};

// ---------------------------------------------------------------------------------------------------------
// Income statement and balance sheet

API_ENUM(StatementRowKind, account, closingStock, costOfSales, grossResult, netResult)

struct FinancialRow {
    // Tells account rows from the calculated ones, such as grossResult. The account members below
    // are optional because a row need not stand for an account; test each one before use instead
    // of inferring it from the kind.
    StatementRowKind kind{};
    std::optional<QString> accountId;
    std::optional<QString> code;
    std::optional<QString> nameAr;
    std::optional<QString> nameEn;
    qint32 level = 0;
    bool isGroup = false;
    QString debit;
    QString credit;
    QString netDebit;
    QString netCredit;
    API_FIELDS(FinancialRow, kind, accountId, code, nameAr, nameEn, level, isGroup, debit, credit, netDebit,
               netCredit)
};

// The figures arrive finished and are not recalculated here. costOfSales, grossResult and
// netResult are also names of row kinds, so such a figure can occur both as a member and as a row;
// do not count it twice.
struct IncomeStatement {
    QString from;
    QString to;
    QString income;
    QString costOfSales;
    QString grossResult;
    QString expenses;
    QString netResult;
    QList<FinancialRow> rows;
    API_FIELDS(IncomeStatement, from, to, income, costOfSales, grossResult, expenses, netResult, rows)
};

// Uses the same FinancialRow as the income statement, so code that shows rows can serve both. Only
// the summary members differ.
struct BalanceSheet {
    QString from;
    QString to;
    QString debit;
    QString credit;
    QString netResult;
    QList<FinancialRow> rows;
    API_FIELDS(BalanceSheet, from, to, debit, credit, netResult, rows)
};

// ---------------------------------------------------------------------------------------------------------
// IFRS layout of both statements

API_ENUM(IfrsRowKind, title, line, account, total)
// `null` is an ordinary title whose wire text is "null"; a JSON null means the row has no title.
API_ENUM(IfrsTitle, nonCurrentAssets, totalNonCurrentAssets, currentAssets, totalCurrentAssets, totalAssets,
         equity, totalEquity, nonCurrentLiabilities, totalNonCurrentLiabilities, currentLiabilities,
         totalCurrentLiabilities, totalLiabilities, totalEquityAndLiabilities, grossProfit, operatingProfit,
         profitBeforeFinancingAndTax, profitBeforeTax, profit, unclosedResult, null)

struct IfrsRow {
    // The four kinds share one flat record, and everything but the kind is optional. Read the kind
    // first, then test the members needed for it.
    IfrsRowKind kind{};
    std::optional<IfrsTitle> title;
    std::optional<IfrsLine> line;
    std::optional<QString> accountId;
    std::optional<QString> code;
    std::optional<QString> nameAr;
    std::optional<QString> nameEn;
    // Absent means the row has no amount, as opposed to an amount of zero, which arrives as text.
    // `before` is the counterpart for the comparison period and can be absent on its own.
    std::optional<QString> amount;
    std::optional<QString> before;
    API_FIELDS(IfrsRow, kind, title, line, accountId, code, nameAr, nameEn, amount, before)
};

// The income statement and the balance sheet alike, with the comparison period `before...`.
struct IfrsStatement {
    QString from;
    QString to;
    // Only the first day can be absent; beforeTo is a plain member. Code that prints the
    // comparison period has to cope with an end day alone.
    std::optional<QString> beforeFrom;
    QString beforeTo;
    QList<IfrsRow> rows;
    API_FIELDS(IfrsStatement, from, to, beforeFrom, beforeTo, rows)
};

// ---------------------------------------------------------------------------------------------------------
// Cash flow

API_ENUM(CashFlowSection, operating, investing, financing)

struct CashFlowLine {
    // Lines of all sections come in one list, and this member is what assigns a line to its
    // section.
    CashFlowSection section{};
    std::optional<QString> accountId;
    std::optional<QString> code;
    // Not optional here, unlike in FinancialRow, so a line has a name member even when it carries
    // no account id or code.
    QString nameAr;
    std::optional<QString> nameEn;
    QString amount;
    API_FIELDS(CashFlowLine, section, accountId, code, nameAr, nameEn, amount)
};

// The operating, investing and financing totals correspond by name to the values of
// CashFlowSection, under which the lines are grouped. All amounts are the server's; netChange and
// closingCash are not derived here, so altering the lines does not update them.
struct CashFlowStatement {
    QString from;
    QString to;
    QString netProfit;
    QString operating;
    QString investing;
    QString financing;
    QString openingCash;
    QString netChange;
    QString closingCash;
    QList<CashFlowLine> lines;
    API_FIELDS(CashFlowStatement, from, to, netProfit, operating, investing, financing, openingCash,
               netChange, closingCash, lines)
};

} // namespace Components::Schemas
