/*
 * Multiplies the two figures first and rounds once: "2.5" times "1.333" is 3.3325, giving 3.333.
 */
#include "AccountingKit/works/MaintenancePart.h"

#include "AccountingKit/Formats.h"
#include "AccountingKit/works/Figures.h"

namespace kit {

Decimal MaintenancePart::total() const {
    return Amount::round(works::figureOrZero(quantity) * works::figureOrZero(price));
}

} // namespace kit
