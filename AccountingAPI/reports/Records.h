// The records of the movement and party reports: the movements report, the document finder, the expense
// analysis, party balances and party movements. Amounts and days stay the texts the server sent; lists
// whose length the server chooses (months, age bands) are kept as they come.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

// `null` is an ordinary value whose wire text is "null", as the server allows; leaving the item out is
// something else.
API_ENUM(MovementOrder, date, number, _type, null)
API_ENUM(PartySide, both, receivable, payable, null)
API_ENUM(PartyOrder, code, name, null)

// ---------------------------------------------------------------------------------------------------------
// Movements

struct MovementLine {
    QString date;
    QString sourceType;
    QString sourceId;
    QString sourceNumber;
    bool isReversal = false;
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    std::optional<QString> costCentreId;
    QString debit;
    QString credit;
    QString expense;
    QString revenue;
    std::optional<QString> description;
    API_FIELDS(MovementLine, date, sourceType, sourceId, sourceNumber, isReversal, accountId, code, nameAr,
               nameEn, costCentreId, debit, credit, expense, revenue, description)
};

struct Movements {
    QString debit;
    QString credit;
    QString expense;
    QString revenue;
    QList<MovementLine> lines;
    API_FIELDS(Movements, debit, credit, expense, revenue, lines)
};

// ---------------------------------------------------------------------------------------------------------
// Document finder

struct FoundDocument {
    QString _type; // a document-kind name
    QString id;
    QString number;
    QString date;
    QString amount;
    bool isVoided = false;
    API_FIELDS(FoundDocument, _type, id, number, date, amount, isVoided)
};

// ---------------------------------------------------------------------------------------------------------
// Expense analysis

struct ExpenseRow {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    QList<QString> months; // month 1 first
    QString total;
    API_FIELDS(ExpenseRow, accountId, code, nameAr, nameEn, months, total)
};

struct ExpenseAnalysis {
    qint32 year = 0;
    QList<ExpenseRow> rows;
    QList<QString> months;
    QString total;
    API_FIELDS(ExpenseAnalysis, year, rows, months, total)
};

// ---------------------------------------------------------------------------------------------------------
// Party balances

struct PartyBalance {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    QString debit;
    QString credit;
    QList<QString> ages; // in band order
    std::optional<QString> phone;
    API_FIELDS(PartyBalance, accountId, code, nameAr, nameEn, debit, credit, ages, phone)
};

struct PartyBalances {
    QString date;
    QString debit;
    QString credit;
    QList<QString> ages;
    QList<PartyBalance> rows;
    API_FIELDS(PartyBalances, date, debit, credit, ages, rows)
};

// ---------------------------------------------------------------------------------------------------------
// Party movements

struct PartyMovement {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn;
    QString opening;
    QString receipts;
    QString chequesInHand;
    QString payments;
    QString returnedCheques;
    QString journalDebit;
    QString journalCredit;
    QString endorsed;
    QString balance;
    std::optional<QString> sales;
    std::optional<QString> purchases;
    API_FIELDS(PartyMovement, accountId, code, nameAr, nameEn, opening, receipts, chequesInHand, payments,
               returnedCheques, journalDebit, journalCredit, endorsed, balance, sales, purchases)
};

struct PartyMovements {
    QString from;
    QString to;
    PartyMovement total; // the totals line, in the shape of a line
    QList<PartyMovement> rows;
    API_FIELDS(PartyMovements, from, to, total, rows)
};

} // namespace Components::Schemas
