// What the riding school's cards compute on their records: the input that edits a saved subscription,
// daily sheet or agreement, and the amount still to pay on the subscription being edited.
#pragma once

#include "AccountingKit/Decimal.h"
#include "subscriptions/Records.h"

namespace kit {

// Field for field: nothing changes its text. The server's own figures (number, version, what is left,
// whether it is finished) and an agreement's pictures have no place in an input.
Components::Schemas::SubscriptionInput input(const Components::Schemas::SubscriptionView &view);
// The rides are always a list, empty when the sheet has none.
Components::Schemas::DailySheetInput input(const Components::Schemas::DailySheetView &view);
Components::Schemas::AgreementInput input(const Components::Schemas::AgreementView &view);

// The price less the amount paid, exactly and unrounded; an absent or unreadable amount counts as 0, so
// more paid than the price stays negative.
Decimal left(const Components::Schemas::SubscriptionInput &subscription);

} // namespace kit
