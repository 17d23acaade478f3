/*
 * Turns the server's offers into numbers once, then picks a price by one pass over that list,
 * which needs no sorting.
 */
#include "AccountingKit/trade/QuantityPrices.h"

namespace kit {

QList<QuantityPrice> quantityPrices(const QList<Components::Schemas::OfferPrice> &offers) {
    QList<QuantityPrice> prices;
    for (const auto &offer : offers) {
        const std::optional<Decimal> quantity = Decimal::fromString(offer.quantity);
        const std::optional<Decimal> price = Decimal::fromString(offer.price);
        if (quantity && price)
            prices.append({*quantity, *price});
    }
    return prices;
}

std::optional<Decimal> priceForQuantity(const QList<QuantityPrice> &prices, const Decimal &pieces) {
    const QuantityPrice *best = nullptr;
    // With offers 10 at 5 and 50 at 4, 60 pieces give 4, 10 pieces give 5 and 9 give none.
    for (const QuantityPrice &offer : prices)
        if (offer.quantity <= pieces && (!best || offer.quantity > best->quantity))
            best = &offer;
    if (!best)
        return std::nullopt;
    return best->price;
}

} // namespace kit
