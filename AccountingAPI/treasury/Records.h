// The records of receipt and payment vouchers: a voucher as the client saves it and as the server holds it,
// its cheques and account lines, one row and one page of the voucher list, the voucher report, its order,
// and the authors of vouchers.
//
// They hold data only: totals, allowed status changes and versions are the server's business. Optional
// fields start absent, so that initialisers may leave them out; an optional list that is present goes out
// as an array even when empty.
#pragma once

#include "core/Record.h"
#include "journals/Records.h"
#include "records/Shared.h"
#include "records/Treasury.h"

namespace Components::Schemas {
using ::api::qHash;

// "null" is a text of its own, not the JSON null.
API_ENUM(VoucherSort, number, reference, date, amount, party, null)

// `id` names a cheque already stored with the voucher, so that saving the voucher again keeps that cheque
// instead of recording a new one.
struct ChequeInput {
    QString number;
    QString dueDate;
    QString amount;
    std::optional<QString> drawnOn = std::nullopt;
    std::optional<QString> drawer = std::nullopt;
    std::optional<QString> bankAccountId = std::nullopt;
    std::optional<QString> id = std::nullopt;
    std::optional<QString> payeeAccountId = std::nullopt;
    API_FIELDS(ChequeInput, number, dueDate, amount, drawnOn, drawer, bankAccountId, id, payeeAccountId)
};

struct VoucherLineInput {
    QString accountId;
    QString amount;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    API_FIELDS(VoucherLineInput, accountId, amount, notes, costCentreId)
};

// `lines` is present on a compound voucher only; `allowRepeatedCheques` false is sent as false.
struct VoucherInput {
    QString date;
    QString branchId;
    QString partyAccountId;
    QString total;
    std::optional<QString> cashAmount = std::nullopt;
    std::optional<QString> cashAccountId = std::nullopt;
    std::optional<QString> otherAmount = std::nullopt;
    std::optional<QString> otherAccountId = std::nullopt;
    std::optional<QList<ChequeInput>> cheques = std::nullopt;
    std::optional<QString> manualNumber = std::nullopt;
    std::optional<QString> paidTo = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    std::optional<qint32> number = std::nullopt;
    std::optional<QString> clientRequestId = std::nullopt;
    std::optional<bool> allowRepeatedCheques = std::nullopt;
    std::optional<QString> collectorId = std::nullopt;
    std::optional<QString> commissionPercent = std::nullopt;
    std::optional<QString> partyBranchId = std::nullopt;
    std::optional<QList<VoucherLineInput>> lines = std::nullopt;
    API_FIELDS(VoucherInput, date, branchId, partyAccountId, total, cashAmount, cashAccountId, otherAmount,
               otherAccountId, cheques, manualNumber, paidTo, notes, costCentreId, number, clientRequestId,
               allowRepeatedCheques, collectorId, commissionPercent, partyBranchId, lines)
};

// The new contents travel whole under "voucher", beside the version that was edited.
struct VoucherUpdate {
    qint32 version = 0;
    VoucherInput voucher;
    API_FIELDS(VoucherUpdate, version, voucher)
};

struct VoucherLineView {
    AccountName account;
    QString amount;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> costCentreId = std::nullopt;
    API_FIELDS(VoucherLineView, account, amount, notes, costCentreId)
};

// `commission` is the server's figure and always comes, with or without a collector.
struct VoucherView {
    QString id;
    qint32 version = 0;
    VoucherKind kind{};
    TreasuryStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<QString> manualNumber = std::nullopt;
    QString branchId;
    std::optional<QString> costCentreId = std::nullopt;
    AccountName party;
    QString total;
    QString cashAmount;
    std::optional<AccountName> cashAccount = std::nullopt;
    QString otherAmount;
    std::optional<AccountName> otherAccount = std::nullopt;
    QString chequesAmount;
    std::optional<AccountName> chequeAccount = std::nullopt;
    std::optional<QString> paidTo = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    std::optional<QString> voidReason = std::nullopt;
    QString author;
    QDateTime createdAt;
    std::optional<QDateTime> postedAt = std::nullopt;
    std::optional<QDateTime> voidedAt = std::nullopt;
    QList<ChequeView> cheques;
    QList<VoucherLineView> lines;
    QString commissionPercent;
    QString commission;
    bool isCommissionTyped = false;
    std::optional<AccountName> collector = std::nullopt;
    std::optional<QString> partyBranchId = std::nullopt;
    std::optional<QString> partyBranch = std::nullopt;
    API_FIELDS(VoucherView, id, version, kind, status, date, number, manualNumber, branchId, costCentreId,
               party, total, cashAmount, cashAccount, otherAmount, otherAccount, chequesAmount, chequeAccount,
               paidTo, notes, voidReason, author, createdAt, postedAt, voidedAt, cheques, lines,
               commissionPercent, commission, isCommissionTyped, collector, partyBranchId, partyBranch)
};

struct VoucherSummary {
    QString id;
    VoucherKind kind{};
    TreasuryStatus status{};
    QString date;
    qint32 number = 0;
    std::optional<QString> manualNumber = std::nullopt;
    AccountName party;
    QString total;
    QString cashAmount;
    QString otherAmount;
    QString chequesAmount;
    std::optional<QString> notes = std::nullopt;
    QString author;
    std::optional<QString> commission = std::nullopt;
    API_FIELDS(VoucherSummary, id, kind, status, date, number, manualNumber, party, total, cashAmount,
               otherAmount, chequesAmount, notes, author, commission)
};

struct VoucherPage {
    qint32 totalCount = 0;
    QString totalAmount;
    QList<VoucherSummary> items;
    API_FIELDS(VoucherPage, totalCount, totalAmount, items)
};

struct VoucherReport {
    QString total;
    QString cashAmount;
    QString otherAmount;
    QString chequesAmount;
    QList<VoucherSummary> rows;
    std::optional<QString> commission = std::nullopt;
    API_FIELDS(VoucherReport, total, cashAmount, otherAmount, chequesAmount, rows, commission)
};

// Authors of vouchers have the journal authors' shape.
using VoucherAuthor = Author;

} // namespace Components::Schemas
