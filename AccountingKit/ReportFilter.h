// The common filter of the report screens: a period, an optional branch and cost centre, and the choice of
// the reporting currency.
#pragma once

#include "AccountingKit/Formats.h"

#include <QString>

#include <optional>

namespace kit {

struct ReportFilter {
    Day from;
    Day to;
    std::optional<QString> branchId;
    std::optional<QString> costCentreId;
    bool inReportingCurrency = false;

    // From 1 January through the end of the month before today's, all branches and cost centres, in the
    // base currency.
    ReportFilter();
    // The same, as it is on `today`.
    static ReportFilter standardOn(const Day &today);

    bool operator==(const ReportFilter &) const = default;

private:
    explicit ReportFilter(const Day::Period &period);
};

} // namespace kit
