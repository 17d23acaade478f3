// Currencies and fiscal years operations: currency settings and exchange rates, revaluation, fiscal years
// and their locks, the movement lock, and closing and reopening a year.
#pragma once

#include "core/Operation.h"
#include "fiscal/Records.h"

namespace Operations {
namespace S = Components::Schemas;
using namespace ::api;

// Used for deleting only. SaveExchangeRate takes CompanyPath for new and edited rates alike, and
// an edit names its rate by the `id` inside RateInput.
struct ExchangeRatePath {
    QString workspaceId;
    QString companyId;
    QString rateId;
    API_FIELDS(ExchangeRatePath, workspaceId, companyId, rateId)
};

// Used for voiding only, a post without a body. The id comes from RevaluationInfo, as returned by
// PostRevaluation or ListRevaluations; a preview has no id, so there is nothing of it to void.
struct RevaluationPath {
    QString workspaceId;
    QString companyId;
    QString revaluationId;
    API_FIELDS(RevaluationPath, workspaceId, companyId, revaluationId)
};

// Serves the year's lock, its closing and its reopening. None of the three returns the year, so a
// caller who shows `isLocked`, `isClosed` or `closingJournalId` has to call ListFiscalYears again
// afterwards.
struct FiscalYearPath {
    QString workspaceId;
    QString companyId;
    // The `id` of FiscalYearInfo, not its `name`, which is the text for people.
    QString yearId;
    API_FIELDS(FiscalYearPath, workspaceId, companyId, yearId)
};

// Locks or unlocks one period, with the same LockRequest body as a whole year. The year comes
// before the period, as in the path; swapping the two compiles, since both are texts.
struct FiscalPeriodPath {
    QString workspaceId;
    QString companyId;
    QString yearId;
    // The `id` of a PeriodInfo found in the `periods` of that same year, not its `number`: a
    // number such as 3 tells only which period of a year is meant.
    QString periodId;
    API_FIELDS(FiscalPeriodPath, workspaceId, companyId, yearId, periodId)
};

// Absent: the rates of every currency.
struct ExchangeRatesQuery {
    // To ask for every currency leave this unset; an empty text is a set value, not an absent one.
    std::optional<QString> currency = std::nullopt;
    API_FIELDS(ExchangeRatesQuery, currency)
};

// Sent on every call, an empty day included.
struct RevaluationPreviewQuery {
    // A plain text, not an optional one, which is why even an empty day is sent. It is written as
    // year-month-day, for example 2024-12-31. PostRevaluation takes its day in the body instead
    // and nothing from the preview, so a caller who wants to post what was previewed must pass the
    // same day again.
    QString date;
    API_FIELDS(RevaluationPreviewQuery, date)
};

} // namespace Operations

// Currencies
API_OPERATION(CurrencySettings, "currencySettings", get,
              "/api/v1/workspaces/{}/companies/{}/currency-settings", CompanyPath, NoQuery, NoBody,
              JsonOk<S::CurrencySettings>)
API_OPERATION(SetCurrencySettings, "setCurrencySettings", put,
              "/api/v1/workspaces/{}/companies/{}/currency-settings", CompanyPath, NoQuery,
              JsonBody<S::ReportingChange>, JsonOk<S::CurrencySettings>)
API_OPERATION(ListExchangeRates, "listExchangeRates", get,
              "/api/v1/workspaces/{}/companies/{}/exchange-rates", CompanyPath, ExchangeRatesQuery, NoBody,
              JsonOk<QList<S::RateInfo>>)
API_OPERATION(SaveExchangeRate, "saveExchangeRate", put, "/api/v1/workspaces/{}/companies/{}/exchange-rates",
              CompanyPath, NoQuery, JsonBody<S::RateInput>, JsonOk<S::RateInfo>)
API_OPERATION(DeleteExchangeRate, "deleteExchangeRate", delete_,
              "/api/v1/workspaces/{}/companies/{}/exchange-rates/{}", ExchangeRatePath, NoQuery, NoBody,
              NoContentReply)

// Revaluation: the preview's path is singular, the others plural.
API_OPERATION(RevaluationPreview, "revaluationPreview", get, "/api/v1/workspaces/{}/companies/{}/revaluation",
              CompanyPath, RevaluationPreviewQuery, NoBody, JsonOk<S::RevaluationPreview>)
API_OPERATION(ListRevaluations, "listRevaluations", get, "/api/v1/workspaces/{}/companies/{}/revaluations",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::RevaluationInfo>>)
API_OPERATION(PostRevaluation, "postRevaluation", post, "/api/v1/workspaces/{}/companies/{}/revaluations",
              CompanyPath, NoQuery, JsonBody<S::RevaluationRequest>, JsonOk<S::RevaluationInfo>)
API_OPERATION(VoidRevaluation, "voidRevaluation", post,
              "/api/v1/workspaces/{}/companies/{}/revaluations/{}/void", RevaluationPath, NoQuery, NoBody,
              NoContentReply)

// Fiscal years and their locks
API_OPERATION(ListFiscalYears, "listFiscalYears", get, "/api/v1/workspaces/{}/companies/{}/fiscal-years",
              CompanyPath, NoQuery, NoBody, JsonOk<QList<S::FiscalYearInfo>>)
API_OPERATION(CreateFiscalYear, "createFiscalYear", post, "/api/v1/workspaces/{}/companies/{}/fiscal-years",
              CompanyPath, NoQuery, JsonBody<S::NewFiscalYear>, JsonOk<S::FiscalYearInfo>)
API_OPERATION(SetYearLock, "setYearLock", put, "/api/v1/workspaces/{}/companies/{}/fiscal-years/{}/lock",
              FiscalYearPath, NoQuery, JsonBody<S::LockRequest>, NoContentReply)
API_OPERATION(SetPeriodLock, "setPeriodLock", put,
              "/api/v1/workspaces/{}/companies/{}/fiscal-years/{}/periods/{}/lock", FiscalPeriodPath, NoQuery,
              JsonBody<S::LockRequest>, NoContentReply)

// Movement lock and year closing
API_OPERATION(MovementLock, "movementLock", get, "/api/v1/workspaces/{}/companies/{}/movement-lock",
              CompanyPath, NoQuery, NoBody, JsonOk<S::MovementLockInfo>)
API_OPERATION(SetMovementLock, "setMovementLock", put, "/api/v1/workspaces/{}/companies/{}/movement-lock",
              CompanyPath, NoQuery, JsonBody<S::MovementLockInfo>, NoContentReply)
API_OPERATION(CloseYear, "closeYear", post, "/api/v1/workspaces/{}/companies/{}/fiscal-years/{}/close",
              FiscalYearPath, NoQuery, JsonBody<S::CloseYearRequest>, NoContentReply)
API_OPERATION(ReopenYear, "reopenYear", post, "/api/v1/workspaces/{}/companies/{}/fiscal-years/{}/reopen",
              FiscalYearPath, NoQuery, JsonBody<S::ReasonRequest>, NoContentReply)
