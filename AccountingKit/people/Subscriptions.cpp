#include "AccountingKit/people/Subscriptions.h"

#include "AccountingKit/drafts/Common.h"

namespace S = Components::Schemas;

namespace kit {

S::SubscriptionInput input(const S::SubscriptionView &view) {
    return {view.accountId, view.date, view.age,   view.weight, view.phone,   view.phone2,
            view.price,     view.paid, view.level, view.notes,  view.sessions};
}

S::DailySheetInput input(const S::DailySheetView &view) {
    QList<S::DailyRideInput> rides;
    rides.reserve(view.rides.size());
    for (const S::DailyRideView &ride : view.rides)
        rides.append({ride.accountId, ride.horse, ride.coachId, ride.hour, ride.arena});
    return {view.date, std::move(rides)};
}

S::AgreementInput input(const S::AgreementView &view) {
    return {view.accountId, view.date, view.text1, view.text2};
}

Decimal left(const S::SubscriptionInput &subscription) {
    return drafts::amountOr(subscription.price) - drafts::amountOr(subscription.paid);
}

} // namespace kit
