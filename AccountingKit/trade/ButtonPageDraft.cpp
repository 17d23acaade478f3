/*
 * Holds the page of sale buttons while it is edited and makes new buttons for it. A draft starts
 * from a saved view, buttons from saleButton can join its list, and input() reduces the list to
 * what is sent. The names and prices saleButton works out stay in the draft.
 */
#include "AccountingKit/trade/ButtonPageDraft.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/Common.h"

namespace S = Components::Schemas;

namespace kit {

namespace {

// An own price is returned as it stands, unrounded, and zero counts as none. Without one, a card
// price of 1.250 and 12 pieces give 15.
QString buttonPrice(const std::optional<QString> &own, const std::optional<QString> &card,
                    const Decimal &pieces) {
    if (own && !Amount::api(*own).isZero())
        return *own;
    return Amount::api(Amount::round(drafts::amountOr(card) * pieces));
}

} // namespace

ButtonPageDraft::ButtonPageDraft(const S::ButtonPageView &view) : name(view.name), buttons(view.buttons) {}

S::ButtonPageInput ButtonPageDraft::input() const {
    S::ButtonPageInput sent;
    sent.name = name;
    sent.buttons.reserve(buttons.size());
    for (const S::SaleButtonView &button : buttons)
        sent.buttons.append({button.itemId, button.code, button.displayName});
    return sent;
}

S::SaleButtonView saleButton(const S::ItemView &item, QStringView code, std::optional<QString> displayName) {
    const drafts::PickedCode picked = drafts::pickedCode(item, code, {});
    const S::ItemCodeInfo *barcode = picked.barcode;
    S::SaleButtonView button;
    button.itemId = item.id;
    button.code = picked.code;
    button.name = item.card.name;
    button.nameEn = item.card.nameEn;
    // Without a matching barcode there is no own price, so the card's price decides.
    button.salePrice =
        buttonPrice(barcode ? barcode->salePrice : std::nullopt, item.card.prices.sale, picked.pieces);
    button.wholesalePrice = buttonPrice(barcode ? barcode->wholesalePrice : std::nullopt,
                                        item.card.prices.wholesale, picked.pieces);
    button.displayName = std::move(displayName);
    return button;
}

} // namespace kit
