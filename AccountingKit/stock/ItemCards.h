// What the item screens hold besides the API's records: the search of the item list, the card of a new
// item, and a card's entry of one item list, by kind.
#pragma once

#include "items/Records.h"

namespace kit {

struct ItemSearch {
    QString text;
    bool operator==(const ItemSearch &) const = default;
};

// A new item: the code given, an empty name, active, ready, measured by scale; nothing else set.
Components::Schemas::ItemCard emptyCard(QString code);

// The card's field that holds its entry of the list `kind` (unit → unitId, ..., colour → colourId).
std::optional<QString> &listEntry(Components::Schemas::ItemCard &card,
                                  Components::Schemas::ItemListKind kind);
const std::optional<QString> &listEntry(const Components::Schemas::ItemCard &card,
                                        Components::Schemas::ItemListKind kind);

} // namespace kit
