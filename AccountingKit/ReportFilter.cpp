/*
 * The default filter and standardOn both take their bounds from Day::reportPeriod, so they agree
 * for the same day.
 */
#include "AccountingKit/ReportFilter.h"

namespace kit {

ReportFilter::ReportFilter(const Day::Period &period) : from(period.from), to(period.to) {}

ReportFilter::ReportFilter() : ReportFilter(Day::reportPeriod(Day::today())) {}

ReportFilter ReportFilter::standardOn(const Day &today) {
    return ReportFilter(Day::reportPeriod(today));
}

} // namespace kit
