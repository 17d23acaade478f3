// A log filter as the items of a log query: days as the moments of their starts in this machine's zone,
// the last day whole, an empty text left out. Shared by the audit pages, the access pages and the file.
#pragma once

#include "AccountingKit/LogFilter.h"

#include <QDateTime>
#include <QTimeZone>

namespace kit {

inline QDateTime startOfDay(const Day &day) {
    return QDateTime(QDate(day.year(), day.month(), day.iso().right(2).toInt()), QTime(0, 0),
                     QTimeZone::systemTimeZone());
}

template <class Query> void fillLogQuery(Query &query, const LogFilter &filter) {
    query.entityId = filter.entityId;
    query.userId = filter.userId;
    query.verb = filter.verb;
    if (filter.from)
        query.from = startOfDay(*filter.from);
    // The whole last day: up to the start of the next.
    if (filter.to)
        query.to = startOfDay(filter.to->addingDays(1));
    if (!filter.text.isEmpty())
        query.text = filter.text;
}

} // namespace kit
