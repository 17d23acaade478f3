// The editable page of sale buttons, and the button made for an item from the code the user typed.
#pragma once

#include "items/Records.h"
#include "salespapers/Records.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kit {

struct ButtonPageDraft {
    QString name;
    QList<Components::Schemas::SaleButtonView> buttons; // in their order on the page

    ButtonPageDraft() = default;
    // A saved page; its id and version stay with the view.
    explicit ButtonPageDraft(const Components::Schemas::ButtonPageView &view);

    // The page as sent: per button its item, code and caption; the server fills in names and prices again.
    Components::Schemas::ButtonPageInput input() const;

    bool operator==(const ButtonPageDraft &) const = default;
};

// The button for `item` under the code typed (digits made Latin, blanks trimmed): the first barcode equal
// to it gives the code and the pieces; any other code gives the card's code and one piece. A price is the
// barcode's own when it has a non-zero one, else the card's price times the pieces, to 3 decimals (an
// absent card price is 0). Never fails.
Components::Schemas::SaleButtonView saleButton(const Components::Schemas::ItemView &item, QStringView code,
                                               std::optional<QString> displayName);

} // namespace kit
