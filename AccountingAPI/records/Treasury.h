// Records that the treasury vouchers share with the cheque operations: the kind and status of a voucher,
// the direction and state of a cheque, a stored cheque, and the bodies that approve and void a document and
// the direction that steps through documents.
#pragma once

#include "core/Record.h"
#include "journals/Records.h"
#include "records/Shared.h"

namespace Components::Schemas {
using ::api::qHash;

API_ENUM(VoucherKind, receipt, payment)
API_ENUM(TreasuryStatus, waiting, posted, voided)
API_ENUM(ChequeDirection, received, issued)
API_ENUM(ChequeState, pending, open, underCollection, collected, endorsed, returned, stopped, cancelled)

// The same shapes as the journal's bodies and step; one definition serves both.
using TreasuryApproval = VersionRequest;
using TreasuryVoid = VoidRequest;
using TreasuryStep = JournalStep;

struct ChequeView {
    QString id;
    QString voucherId;
    ChequeDirection direction{};
    ChequeState state{};
    QString number;
    QString dueDate;
    QString amount;
    AccountName party;
    std::optional<AccountName> bank = std::nullopt;
    std::optional<AccountName> holder = std::nullopt;
    std::optional<QString> drawnOn = std::nullopt;
    std::optional<QString> drawer = std::nullopt;
    std::optional<QString> voucherNotes = std::nullopt;
    API_FIELDS(ChequeView, id, voucherId, direction, state, number, dueDate, amount, party, bank, holder,
               drawnOn, drawer, voucherNotes)
};

} // namespace Components::Schemas
