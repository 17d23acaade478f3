#include "AccountingKit/works/MaintenancePart.h"

#include "AccountingKit/Formats.h"

namespace kit {

Decimal MaintenancePart::total() const {
    return Amount::round(Amount::api(quantity) * Amount::api(price));
}

} // namespace kit
