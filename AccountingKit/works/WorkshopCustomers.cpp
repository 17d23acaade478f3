/*
 * Turns workshop customers into display titles and editable inputs, and finds the customer that a
 * typed text designates. The search first looks for an exact title or number, then falls back to
 * isCandidate, which accepts beginnings and must leave a single customer. The functions keep no
 * state and return copies.
 */
#include "AccountingKit/works/WorkshopCustomers.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/drafts/Common.h"

namespace S = Components::Schemas;

namespace kit::workshop {

QString title(const S::Motorcycle &motorcycle) {
    if (!motorcycle.plate)
        return motorcycle.modelName;
    return motorcycle.modelName + QStringLiteral(" - ") + *motorcycle.plate;
}

QString title(const S::WorkshopCustomerView &customer) {
    return QString::number(customer.number) + QStringLiteral(" - ") + customer.name;
}

// The values are matched to the input's fields by position, so this order must follow the
// declaration of WorkshopCustomerInput.
S::WorkshopCustomerInput input(const S::WorkshopCustomerView &customer) {
    return {customer.name,  customer.phone1,      customer.phone2,
            customer.fax,   customer.address1,    customer.address2,
            customer.email, customer.motorcycles, customer.contactPerson};
}

namespace {
// The key must already be in lower case; an unset text matches nothing.
bool begins(const std::optional<QString> &text, const QString &key) {
    return text && text->toLower().startsWith(key);
}

bool isCandidate(const S::WorkshopCustomerView &customer, const QString &key, const QString &typed) {
    if (customer.name == typed || customer.name.toLower().startsWith(key) || begins(customer.phone1, key) ||
        begins(customer.phone2, key))
        return true;
    for (const S::Motorcycle &motorcycle : customer.motorcycles)
        if (begins(motorcycle.plate, key) || begins(motorcycle.vin, key))
            return true;
    return false;
}
} // namespace

std::optional<S::WorkshopCustomerView> one(const QList<S::WorkshopCustomerView> &customers,
                                           const QString &typed) {
    const QString key = drafts::trimmedSpaces(Digits::latin(typed)).toLower();
    if (key.isEmpty())
        return std::nullopt;
    // Exact matches go first, so typing 1 finds customer 1 even when a phone of customer 12 begins
    // with 1.
    for (const S::WorkshopCustomerView &customer : customers)
        if (title(customer).toLower() == key || QString::number(customer.number) == key)
            return customer;
    const S::WorkshopCustomerView *found = nullptr;
    for (const S::WorkshopCustomerView &customer : customers) {
        if (!isCandidate(customer, key, typed))
            continue;
        // A second candidate makes the text ambiguous, and no customer is returned.
        if (found)
            return std::nullopt;
        found = &customer;
    }
    if (!found)
        return std::nullopt;
    return *found;
}

} // namespace kit::workshop
