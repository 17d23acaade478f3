// The records of currencies and fiscal years used so far: a company's fiscal years and its currency
// settings. Days travel as ISO texts (year-month-day).
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

struct PeriodInfo {
    QString id;
    qint32 number = 0;
    QString startDate;
    QString endDate;
    bool isLocked = false;
    API_FIELDS(PeriodInfo, id, number, startDate, endDate, isLocked)
};

struct FiscalYearInfo {
    QString id;
    QString name;
    QString startDate;
    QString endDate;
    bool isLocked = false;
    bool isClosed = false;
    std::optional<QString> closingJournalId;
    QList<PeriodInfo> periods;
    API_FIELDS(FiscalYearInfo, id, name, startDate, endDate, isLocked, isClosed, closingJournalId, periods)
};

struct CurrencySettings {
    QString baseCurrency;
    std::optional<QString> reportingCurrency; // absent when the company reports in no second currency
    API_FIELDS(CurrencySettings, baseCurrency, reportingCurrency)
};

} // namespace Components::Schemas
