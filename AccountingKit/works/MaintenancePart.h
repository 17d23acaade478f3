// A spare-part line of a job card or a service sheet draft. Quantity and price stay the texts typed or
// received (works/Figures.h reads both kinds); a total counts a text that does not read as 0, and the
// draft's input() refuses it.
#pragma once

#include "AccountingKit/Decimal.h"

#include <QString>

#include <optional>

namespace kit {

struct MaintenancePart {
    QString itemId;
    QString code; // shown only
    QString name;
    std::optional<QString> nameEn = std::nullopt;
    QString quantity;
    QString price; // a job card's unit price; a service sheet's amount for the part

    // Quantity times price, to 3 decimals, halves away from zero.
    Decimal total() const;

    bool operator==(const MaintenancePart &) const = default;
};

} // namespace kit
