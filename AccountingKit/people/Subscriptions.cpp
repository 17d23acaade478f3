/*
 * Copies saved riding-school records into the inputs that edit them, and derives a balance and a
 * weekday. The input overloads fill their results by position, so the values must follow the field
 * order: `price` and `paid` are neighbours of one type, and a swap would still compile. Nothing is
 * kept between calls.
 */
#include "AccountingKit/people/Subscriptions.h"

#include "AccountingKit/ServerError.h"

#include <QDate>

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

namespace {

// An amount the subscription holds: absent or blank is 0; a text that is no number is refused, since
// counting it as 0 would show a wrong balance.
Decimal heldAmount(const std::optional<QString> &text) {
    if (!text || text->trimmed().isEmpty())
        return Decimal();
    const std::optional<Decimal> value = Decimal::fromString(*text);
    if (!value)
        throw ServerError(QStringLiteral("client.amountInvalid"));
    return *value;
}

} // namespace

// With a price of "100.5", a blank `paid` leaves 100.5 and a `paid` of "120" leaves -19.5.
// Rounding comes after the subtraction.
Decimal left(const S::SubscriptionInput &subscription) {
    return (heldAmount(subscription.price) - heldAmount(subscription.paid)).rounded(3);
}

QString weekday(const Day &day) {
    static const char *const names[] = {"monday", "tuesday",  "wednesday", "thursday",
                                        "friday", "saturday", "sunday"};
    const QDate date(day.year(), day.month(), day.iso().right(2).toInt());
    // QDate counts Monday as 1 and Sunday as 7, hence the shift by one: Sunday reads index 6.
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

} // namespace kit
