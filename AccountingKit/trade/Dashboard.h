// The dashboard's monthly series as a chart places them: one amount against each month of the year.
#pragma once

#include "salesreports/Records.h"

#include <QList>
#include <QString>

namespace kit {

inline constexpr qsizetype monthsInYear = 12;

// The amounts of the series that have a month to stand against, January first: at most twelve. The server
// may send more; those have no month name and are left out rather than indexed past the calendar.
QList<QString> chartedMonths(const Components::Schemas::DashboardInvoices &invoices);

} // namespace kit
