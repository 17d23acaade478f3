// Quantity prices of an item on an invoice line: from a quantity on, the item sells at another price.
#pragma once

#include "AccountingKit/Decimal.h"
#include "invoices/Records.h"

#include <QList>

#include <optional>

namespace kit {

struct QuantityPrice {
    Decimal quantity;
    Decimal price;
    bool operator==(const QuantityPrice &) const = default;
};

// The server's offers as numbers, in its order. An offer whose quantity or price is not a plain decimal
// number is dropped rather than read as 0: a corrupt offer must not price a line at nothing.
QList<QuantityPrice> quantityPrices(const QList<Components::Schemas::OfferPrice> &offers);

// The price for `pieces` of the item on the invoice: among the offers whose quantity is not above it, the
// one with the largest quantity, whatever the order they came in (the first of equal ones). None when no
// offer qualifies: the line keeps its price without offers.
std::optional<Decimal> priceForQuantity(const QList<QuantityPrice> &prices, const Decimal &pieces);

} // namespace kit
