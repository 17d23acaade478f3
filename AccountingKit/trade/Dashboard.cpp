/*
 * Cuts the monthly series to twelve amounts; a shorter series is returned whole.
 */
#include "AccountingKit/trade/Dashboard.h"

#include <algorithm>

namespace kit {

QList<QString> chartedMonths(const Components::Schemas::DashboardInvoices &invoices) {
    return invoices.months.first(std::min(invoices.months.size(), monthsInYear));
}

} // namespace kit
