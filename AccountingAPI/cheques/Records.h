// The records of the cheques area: the register (a page of cheques, the totals falling due, a month of
// cheques, one cheque's history with its moves) and the cheque operations that deposit, clear, collect,
// return, endorse or stop a set of cheques.
//
// Days and amounts stay the text the server wrote; the stored cheque itself is the treasury vouchers' own.
#pragma once

#include "core/Record.h"
#include "records/Shared.h"
#include "records/Treasury.h"

namespace Components::Schemas {
using ::api::qHash;

// "null" is a sort like the others, sent as those four letters.
API_ENUM(ChequeSort, dueDate, number, amount, state, party, bank, null)
API_ENUM(OperationKind, deposit, clearingDeposit, collection, _return, endorsement, stop)

// A number of cheques and their total amount (decimal text).
struct ChequeCount {
    qint32 count = 0;
    QString amount;
    API_FIELDS(ChequeCount, count, amount)
};

struct DueCheques {
    ChequeCount issuedOutstanding;
    ChequeCount receivedInSafe;
    ChequeCount receivedUnderCollection;
    API_FIELDS(DueCheques, issuedOutstanding, receivedInSafe, receivedUnderCollection)
};

// One day of the month view by state and direction; the same record carries the month's total.
struct ChequeDay {
    QString date;
    ChequeCount inSafe;
    ChequeCount underCollection;
    ChequeCount collected;
    ChequeCount endorsed;
    ChequeCount received;
    ChequeCount outstanding;
    ChequeCount paid;
    ChequeCount issued;
    API_FIELDS(ChequeDay, date, inSafe, underCollection, collected, endorsed, received, outstanding, paid,
               issued)
};

struct ChequeMonth {
    qint32 year = 0;
    qint32 month = 0;
    QList<ChequeDay> days;
    ChequeDay total;
    API_FIELDS(ChequeMonth, year, month, days, total)
};

struct ChequePage {
    qint32 totalCount = 0; // over all pages
    QString totalAmount;
    QList<ChequeView> items;
    API_FIELDS(ChequePage, totalCount, totalAmount, items)
};

// One cheque operation that touched a cheque.
struct ChequeMove {
    QString operationId;
    OperationKind kind{};
    TreasuryStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<ChequeState> before = std::nullopt;
    std::optional<ChequeState> after = std::nullopt;
    std::optional<AccountName> account = std::nullopt; // the bank of a deposit, the endorsee
    std::optional<QString> note = std::nullopt;
    API_FIELDS(ChequeMove, operationId, kind, status, date, number, before, after, account, note)
};

// A cheque, the voucher it was entered in, and its moves in the server's order.
struct ChequeHistory {
    ChequeView cheque;
    VoucherKind voucherKind{};
    qint32 voucherNumber = 0;
    QString voucherDate;
    QList<ChequeMove> moves;
    API_FIELDS(ChequeHistory, cheque, voucherKind, voucherNumber, voucherDate, moves)
};

struct OperationLineInput {
    QString chequeId;
    std::optional<QString> note = std::nullopt;
    API_FIELDS(OperationLineInput, chequeId, note)
};

// The server numbers operations: the client leaves `number` out and sends one request id per draft.
struct OperationInput {
    OperationKind kind{};
    QString date;
    QString branchId;
    QList<OperationLineInput> lines;
    std::optional<QString> accountId = std::nullopt; // the bank of a deposit, the endorsee of an endorsement
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    API_FIELDS(OperationInput, kind, date, branchId, lines, accountId, notes, costCentreId, number,
               clientRequestId)
};

struct OperationUpdate {
    qint32 version = 0;
    OperationInput operation;
    API_FIELDS(OperationUpdate, version, operation)
};

// Kept in the order they come, never sorted by lineNo.
struct OperationLineView {
    qint32 lineNo = 0;
    ChequeView cheque;
    std::optional<QString> note = std::nullopt;
    API_FIELDS(OperationLineView, lineNo, cheque, note)
};

struct OperationView {
    QString id;
    qint32 version = 0;
    OperationKind kind{};
    ChequeDirection direction{};
    TreasuryStatus status{};
    QString date;
    qint32 number = 0;
    QString branchId;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<AccountName> account = std::nullopt;
    QString total;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> postedAt = std::nullopt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    QList<OperationLineView> lines;
    API_FIELDS(OperationView, id, version, kind, direction, status, date, number, branchId, costCentreId,
               account, total, notes, voidReason, author, createdAt, postedAt, voidedAt, lines)
};

struct OperationSummary {
    QString id;
    OperationKind kind{};
    ChequeDirection direction{};
    TreasuryStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<AccountName> account = std::nullopt;
    QString total;
    std::optional<QString> notes = std::nullopt;
    API_FIELDS(OperationSummary, id, kind, direction, status, date, number, account, total, notes)
};

struct OperationPage {
    qint32 totalCount = 0; // not checked against the items
    QList<OperationSummary> items;
    API_FIELDS(OperationPage, totalCount, items)
};

} // namespace Components::Schemas
