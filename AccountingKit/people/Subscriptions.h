// What the riding school's cards compute on their records: the input that edits a saved subscription,
// daily sheet or agreement, the amount still to pay on the subscription being edited, and a day's weekday.
#pragma once

#include "AccountingKit/Decimal.h"
#include "AccountingKit/Formats.h"
#include "subscriptions/Records.h"

namespace kit {

// Field for field: nothing changes its text. The server's own figures (number, version, what is left,
// whether it is finished) and an agreement's pictures have no place in an input.
Components::Schemas::SubscriptionInput input(const Components::Schemas::SubscriptionView &view);
// The rides are always a list, empty when the sheet has none.
Components::Schemas::DailySheetInput input(const Components::Schemas::DailySheetView &view);
Components::Schemas::AgreementInput input(const Components::Schemas::AgreementView &view);

// The price less the amount paid, to 3 decimals like every amount; an absent or blank amount counts as 0,
// more paid than the price stays negative, and a text that is no number is refused ("client.amountInvalid").
Decimal left(const Components::Schemas::SubscriptionInput &subscription);

// The weekday of the day, "sunday" to "saturday" (the texts are under "weekday."), by the Gregorian
// calendar whatever the machine's zone or calendar.
QString weekday(const Day &day);

} // namespace kit
