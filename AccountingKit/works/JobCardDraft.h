// The editable job card. The card's own fields wait in `card` as they will be sent; its spare parts are
// edited as `parts` and join the card only in `input()`. Beyond reading the parts' figures nothing is
// checked here: the server checks.
#pragma once

#include "AccountingKit/Formats.h"
#include "AccountingKit/works/MaintenancePart.h"
#include "workshop/Records.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

struct JobCardDraft {
    Components::Schemas::JobCardInput card; // its `parts` is not used while editing
    QList<MaintenancePart> parts;
    // What was typed in the customer or motorcycle field when it named none; never sent.
    std::optional<QString> customerText;
    std::optional<QString> motorcycleText;

    // A card received on that day: no customer (an empty id), a periodic job, an empty plan, no parts.
    explicit JobCardDraft(const Day &receivedOn);
    // The saved card: the customer by its id, its plan, its parts without their location and total.
    explicit JobCardDraft(const Components::Schemas::JobCardView &view);

    // The card with its parts; the part list is always sent, empty when there are none. A quantity or price
    // typed in Arabic digits goes in the server's form; one that does not read is refused, naming its part
    // ("client.lineFigureInvalid"), and nothing is sent.
    Components::Schemas::JobCardInput input() const;

    bool operator==(const JobCardDraft &) const = default;
};

} // namespace kit
