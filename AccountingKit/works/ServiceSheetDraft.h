// The editable service sheet. The sheet's fields wait in `sheet` as they will be sent; its parts are edited
// as `parts`, each part's amount in `price` (the quantity is shown as 1 and never counts). Figures are
// computed on demand from the texts (works/Figures.h), a text that does not read counting as 0 there and
// refused by input(). Nothing else is checked here.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/works/MaintenancePart.h"
#include "workshop/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct ServiceSheetDraft {
    Components::Schemas::ServiceSheetInput sheet; // its `parts` is not used while editing
    QList<MaintenancePart> parts;

    // A sheet on that day and time with no customer (an empty id), works, parts or discount.
    ServiceSheetDraft(const Day &date, std::optional<QString> time);
    explicit ServiceSheetDraft(const Components::Schemas::ServiceSheetView &view);

    // The sheet with its parts, each sending its price as the amount; the list is always sent. Works and
    // parts amounts typed in Arabic digits go in the server's form; one that does not read is refused,
    // naming its line ("client.workAmountInvalid", "client.lineFigureInvalid").
    Components::Schemas::ServiceSheetInput input() const;

    Decimal labour() const;     // the works' amounts, unrounded
    Decimal partsTotal() const; // the parts' prices, unrounded
    // Labour and parts less the discount; a percentage discount is rounded to 3 decimals first.
    Decimal net() const;

    // "12.5%" for a percentage, "1,234.500" for an amount; absent when there is no discount or it is 0.
    std::optional<QString> discountText() const;
    // Read as a document's typed discount: an amount, or a percentage up to 100 with "%" or "٪" before or
    // after it; blank is no discount. Anything else ("10.1234", "5%5") is refused ("client.discountInvalid")
    // and changes nothing. The discount and its kind are always present afterwards.
    void setDiscountText(const std::optional<QString> &text);

    bool operator==(const ServiceSheetDraft &) const = default;
};

} // namespace kit
