/*
 * Makes the card a new item starts from and picks the card field behind a list kind, so callers
 * can read or write an entry without a switch of their own.
 */
#include "AccountingKit/stock/ItemCards.h"

namespace kit {

namespace S = Components::Schemas;

S::ItemCard emptyCard(QString code) {
    S::ItemCard card;
    card.code = std::move(code);
    card.kind = S::ItemKind::ready;
    card.isActive = true;
    card.measure = S::ItemMeasure::scale;
    return card;
}

std::optional<QString> &listEntry(S::ItemCard &card, S::ItemListKind kind) {
    switch (kind) {
    case S::ItemListKind::unit:
        return card.unitId;
    case S::ItemListKind::group:
        return card.groupId;
    case S::ItemListKind::origin:
        return card.originId;
    case S::ItemListKind::_type:
        return card.typeId;
    case S::ItemListKind::family1:
        return card.family1Id;
    case S::ItemListKind::family2:
        return card.family2Id;
    case S::ItemListKind::colour:
        break;
    }
    // Colour ends up here, as does a value outside the enum, so each path returns a field.
    return card.colourId;
}

const std::optional<QString> &listEntry(const S::ItemCard &card, S::ItemListKind kind) {
    // The cast selects the other overload, which only picks a field and writes nothing; without it
    // this function would call itself endlessly.
    return listEntry(const_cast<S::ItemCard &>(card), kind);
}

} // namespace kit
