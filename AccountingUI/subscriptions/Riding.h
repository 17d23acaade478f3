// What the riding school's cards share: stepping through their records, the accounts their account
// fields offer and the report their "view" brings forward.
#pragma once

#include "AccountingUI/cards/CardController.h"
#include "subscriptions/Records.h"

namespace ui {

Components::Schemas::SubscriptionStep subscriptionStep(CardBase::Direction direction);
// The books' cached accounts that are not groups, in the cache's order, inactive ones included.
QList<Components::Schemas::AccountInfo> riderAccounts(const kit::CompanyBooks &books);
// The report of the kind in the current tab comes forward, or a new one with default options is pushed.
void showSubscriptionReport(ScreenController *from, const std::shared_ptr<kit::CompanyBooks> &books,
                            Components::Schemas::SubscriptionReport kind);

} // namespace ui
