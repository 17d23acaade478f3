// The records of currencies and fiscal years: currency settings and exchange rates, revaluations, fiscal
// years with their periods and locks, the movement lock and year closing. Days travel as ISO texts
// (year-month-day), amounts and rates as decimal texts.
#pragma once

#include "core/Record.h"

namespace Components::Schemas {
using ::api::qHash;

// Currencies

struct CurrencySettings {
    QString baseCurrency;
    std::optional<QString> reportingCurrency =
        std::nullopt; // absent when the company reports in no second currency
    API_FIELDS(CurrencySettings, baseCurrency, reportingCurrency)
};

// Absent asks for no reporting currency.
struct ReportingChange {
    std::optional<QString> reportingCurrency = std::nullopt;
    API_FIELDS(ReportingChange, reportingCurrency)
};

struct RateInfo {
    QString id;
    QString currency;
    QString date;
    QString rate;
    API_FIELDS(RateInfo, id, currency, date, rate)
};

// `id` names the rate an edit replaces, so that a changed currency or day moves that rate instead of
// adding another; absent for a new rate.
struct RateInput {
    QString currency;
    QString date;
    QString rate;
    std::optional<QString> id = std::nullopt;
    API_FIELDS(RateInput, currency, date, rate, id)
};

// Revaluation

struct RevaluationInfo {
    QString id;
    QString number; // kept exactly as received
    QString date;
    QString difference;
    bool isVoided = false;
    API_FIELDS(RevaluationInfo, id, number, date, difference, isVoided)
};

struct RevaluationLine {
    QString accountId;
    QString code;
    QString nameAr;
    std::optional<QString> nameEn = std::nullopt;
    QString branchId;
    QString currency;
    QString balance;
    QString rate;
    QString book;
    QString revalued;
    QString difference;
    API_FIELDS(RevaluationLine, accountId, code, nameAr, nameEn, branchId, currency, balance, rate, book,
               revalued, difference)
};

struct RevaluationPreview {
    QString date;
    std::optional<QString> accountId = std::nullopt;
    QString difference;
    QList<RevaluationLine> lines;
    API_FIELDS(RevaluationPreview, date, accountId, difference, lines)
};

struct RevaluationRequest {
    QString date;
    API_FIELDS(RevaluationRequest, date)
};

// Fiscal years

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
    std::optional<QString> closingJournalId = std::nullopt;
    QList<PeriodInfo> periods;
    API_FIELDS(FiscalYearInfo, id, name, startDate, endDate, isLocked, isClosed, closingJournalId, periods)
};

struct NewFiscalYear {
    QString name;
    QString startDate;
    QString endDate;
    API_FIELDS(NewFiscalYear, name, startDate, endDate)
};

// Sent for unlocking too: `locked` false.
struct LockRequest {
    bool locked = false;
    API_FIELDS(LockRequest, locked)
};

// Movement lock and year closing

// Absent when no day is closed; written without the key then.
struct MovementLockInfo {
    std::optional<QString> closedUntil = std::nullopt;
    API_FIELDS(MovementLockInfo, closedUntil)
};

struct CloseYearRequest {
    QString resultAccountId;
    API_FIELDS(CloseYearRequest, resultAccountId)
};

struct ReasonRequest {
    QString reason;
    API_FIELDS(ReasonRequest, reason)
};

} // namespace Components::Schemas
