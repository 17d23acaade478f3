// The criteria of the sales and purchase reports, as the report screens keep and edit them; the period and
// the cost centre travel beside them.
#pragma once

#include "AccountingKit/Decimal.h"
#include "accounts/Records.h"
#include "records/Invoicing.h"
#include "records/Shared.h"
#include "salesreports/Records.h"

#include <QMap>
#include <QString>

#include <optional>

namespace kit {

struct InvoiceReportOptions {
    Components::Schemas::ReportedPaper kind = Components::Schemas::ReportedPaper::sale;
    std::optional<qint64> year; // year, month and the numbers travel as 32-bit numbers
    std::optional<qint64> month;
    Components::Schemas::ItemListKind by = Components::Schemas::ItemListKind::_type;
    std::optional<Components::Schemas::PaymentMode> payment;
    std::optional<qint64> numberFrom;
    std::optional<qint64> numberTo;
    std::optional<Decimal> amountFrom;
    std::optional<Decimal> amountTo;
    std::optional<QString> storeId;
    std::optional<Components::Schemas::AccountInfo> account;
    std::optional<QString> salesmanId;
    std::optional<QString> userId;
    QString supervisor; // empty sends nothing; anything else goes as held, blanks included
    QString author;
    QString city;
    QString governorate;
    std::optional<Components::Schemas::TradeArea> area;
    std::optional<Components::Schemas::TaxTreatment> tax;
    std::optional<bool> pricesIncludeTax;
    std::optional<bool> isWholesale;
    bool hasNotes = false;
    bool hasDiscount = false;
    bool hasLineDiscount = false;
    bool withoutCostCentre = false;
    bool held = false;
    std::optional<bool> isConverted;
    QString itemText; // its Arabic-Indic digits go as Latin ones
    std::optional<QString> itemId;
    std::optional<Components::Schemas::AccountInfo> supplier;
    QMap<Components::Schemas::ItemListKind, QString> lists; // the chosen entry of each item list
    std::optional<Decimal> taxPercent;
    bool taxExempt = false;
    bool withoutTaxedBySale = false;
    bool withTax = false;
    std::optional<Components::Schemas::InvoiceReportSort> sort;
    bool descending = false;

    bool operator==(const InvoiceReportOptions &) const = default;

    // Whether a criterion outside the report screen's main bar is set (an item typed in the bar is not one).
    bool hasMore() const;
};

} // namespace kit
