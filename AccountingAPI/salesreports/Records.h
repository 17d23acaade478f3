// The goods of the invoice report, from which the stock voucher and invoice drafts take their lines.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct ReportedGood {
    QString itemId;
    QString code;
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    std::optional<QString> unit = std::nullopt;
    QString quantity;
    QString bonus;
    QString price;
    QString discountAmount;
    QString costPrice;
    QString salePrice;
    QString taxPercent;
    bool isStored = false;
    API_FIELDS(ReportedGood, itemId, code, name, nameEn, unit, quantity, bonus, price, discountAmount,
               costPrice, salePrice, taxPercent, isStored)
};

} // namespace Components::Schemas
