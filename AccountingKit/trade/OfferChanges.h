// What saving the item offers sends: only what changed since the offers were last loaded or saved.
#pragma once

#include "orders/Records.h"

namespace kit {

// The input that sends `view` back unchanged.
Components::Schemas::OfferInput offerInput(const Components::Schemas::OfferView &view);

// The lines that match none of the saved offers (new offers, and changed ones carrying their id), and the
// ids of saved offers that no line carries any more. Each saved offer answers for one line at most.
//
// A saved offer without an id that no line matches was changed or removed: it cannot be removed, and sent
// as a new offer it would stand beside the old one. That throws ServerError "client.offerWithoutId" with
// the item's `code`, and nothing is sent.
Components::Schemas::OfferChanges offerChanges(const QList<Components::Schemas::OfferView> &saved,
                                               const QList<Components::Schemas::OfferInput> &lines);
// The same against the inputs of the offers as loaded (a screen's own reading of them).
Components::Schemas::OfferChanges offerChanges(const QList<Components::Schemas::OfferInput> &saved,
                                               const QList<Components::Schemas::OfferInput> &lines);

} // namespace kit
