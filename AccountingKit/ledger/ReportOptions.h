// The options of the account and party reports, as the report screens fill them in; each report sends
// only the items its query takes.
#pragma once

#include "AccountingKit/Decimal.h"
#include "accounts/Records.h"
#include "reports/Records.h"
#include "treasury/Records.h"

#include <QString>

#include <optional>

namespace kit {

struct TrialBalanceOptions {
    qint64 level = 6; // travels as a 32-bit number
    bool showZero = false;
    bool hideZeroClosing = false;
    bool hideOpening = false; // the rendered file only
    std::optional<QString> underAccountId;
    bool operator==(const TrialBalanceOptions &) const = default;
};

// The income statement, the balance sheet and their IFRS layouts.
struct StatementOptions {
    qint64 level = 6; // travels as a 32-bit number
    bool showZero = false;
    std::optional<Decimal> closingStock;
    std::optional<Decimal> closingStockBefore; // of the comparison period
    bool stockFromItems = false;
    bool hideZeroClosing = false;
    bool hideOpening = false;
    std::optional<QString> underAccountId;
    bool isIfrs = false; // the layout the screen shows; never sent
    bool showAccounts = false;
    bool operator==(const StatementOptions &) const = default;
};

struct PartyOptions {
    Components::Schemas::PartySide side = Components::Schemas::PartySide::both;
    std::optional<Components::Schemas::AccountType> type;
    Decimal moreThan;
    Components::Schemas::PartyOrder order = Components::Schemas::PartyOrder::code;
    bool ages = true;
    std::optional<QString> salesmanId;
    std::optional<QString> city;
    std::optional<QString> governorate;
    std::optional<QString> groupId;
    std::optional<QString> statusId;
    bool operator==(const PartyOptions &) const = default;
};

struct MovementOptions {
    std::optional<QString> type; // a document type
    std::optional<QString> accountId;
    Components::Schemas::MovementOrder order = Components::Schemas::MovementOrder::date;
    bool onlyCostCentres = false;
    std::optional<QString> documentId;
    // The movement-lock variant: the screen narrows the period itself; neither is sent.
    bool isClosing = false;
    std::optional<bool> isClosed;
    bool operator==(const MovementOptions &) const = default;
};

// The receipt and payment voucher report.
struct VoucherReportOptions {
    Components::Schemas::VoucherKind kind = Components::Schemas::VoucherKind::payment;
    bool isCollection = false;        // the collection variant; sent with the file only
    std::optional<qint64> numberFrom; // numbers travel as 32-bit numbers
    std::optional<qint64> numberTo;
    std::optional<Decimal> amountFrom;
    std::optional<Decimal> amountTo;
    QString author; // empty: every author
    std::optional<QString> accountId;
    std::optional<QString> salesmanId;
    std::optional<QString> governorate;
    std::optional<QString> city;
    Components::Schemas::VoucherSort sort = Components::Schemas::VoucherSort::number;
    bool operator==(const VoucherReportOptions &) const = default;
};

} // namespace kit
