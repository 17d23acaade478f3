// The editable receipt or payment voucher: one total settled by cash, other means and cheques, against one
// party or, on a compound voucher, a list of account lines. Nothing rounds; sums compare exactly.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "accounts/Records.h"
#include "treasury/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct VoucherDraft {
    struct Cheque {
        std::optional<QString> id; // a cheque already saved on this voucher
        std::optional<Day> date;   // due date
        QString number;
        Decimal amount;
        QString drawnOn; // the bank a received cheque is drawn on
        QString drawer;
        std::optional<Components::Schemas::AccountInfo> bank;  // the company's bank of a paid cheque
        std::optional<Components::Schemas::AccountInfo> payee; // compound vouchers only
        bool isEmpty() const { return *this == Cheque(); }
        bool operator==(const Cheque &) const = default;
    };
    struct Line {
        Decimal amount;
        std::optional<Components::Schemas::AccountInfo> account;
        QString notes;
        std::optional<Components::Schemas::CostCentreInfo> costCentre;
        bool isEmpty() const { return *this == Line(); }
        bool operator==(const Line &) const = default;
    };

    Components::Schemas::VoucherKind kind{};
    std::optional<Day> date;
    QString branchId;
    QString manualNumber;
    std::optional<Components::Schemas::CostCentreInfo> costCentre;
    Decimal total;
    std::optional<Components::Schemas::AccountInfo> party;
    Decimal cash;
    std::optional<Components::Schemas::AccountInfo> cashAccount;
    Decimal other;
    std::optional<Components::Schemas::AccountInfo> otherAccount;
    Decimal chequesValue; // as typed in the header
    QList<Cheque> cheques{Cheque()};
    QString paidTo;
    QString notes;
    std::optional<Components::Schemas::AccountInfo> collector;
    std::optional<Decimal> commissionPercent;
    std::optional<QString> partyBranchId;
    bool isCompound = false; // the party side is `lines`
    QList<Line> lines{Line()};
    // Fixed for the draft's life, so that a save repeated after a failure is the same request; the draft
    // rebuilt from the voucher a save returned has a new one.
    QString requestId;

    VoucherDraft(Components::Schemas::VoucherKind kind, std::optional<Day> date, QString branchId);
    VoucherDraft(const Components::Schemas::VoucherView &view,
                 const QList<Components::Schemas::AccountInfo> &accounts,
                 const QList<Components::Schemas::CostCentreInfo> &costCentres);

    Decimal chequesTotal() const;
    Decimal linesTotal() const;
    bool isEmpty() const;

    // The record the create and update operations send; raises the first failed check as a ServerError
    // and changes nothing. `allowRepeatedCheques` only travels to the server.
    Components::Schemas::VoucherInput input(bool allowRepeatedCheques) const;

    bool operator==(const VoucherDraft &) const = default;
};

} // namespace kit
