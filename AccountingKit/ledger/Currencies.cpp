// The currency settings, exchange rates and revaluations.
#include "AccountingKit/CompanyBooks.h"
#include "AccountingKit/ledger/Calls.h"
#include "fiscal/Operations.h"

namespace kit {

namespace S = Components::Schemas;

// Wraps the call in calling here, whereas the ask helpers used below bring the error filter with
// them.
QCoro::Task<S::CurrencySettings> CompanyBooks::currencySettings() const {
    return calling(currencySettingsCall());
}

// Without a currency the query item is left empty, and no filtering is done on this side.
QCoro::Task<QList<S::RateInfo>> CompanyBooks::exchangeRates(std::optional<QString> currency) const {
    Operations::ListExchangeRates::Input input{.path = path(), .query = {std::move(currency)}};
    return askOk(owner->client, &api::Client::listExchangeRates, std::move(input));
}

// Gives back nothing and starts no reload; rates fetched earlier still contain the deleted one.
QCoro::Task<void> CompanyBooks::deleteExchangeRate(QString rateId) const {
    Operations::DeleteExchangeRate::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(rateId)}};
    return askNoContent(owner->client, &api::Client::deleteExchangeRate, std::move(input));
}

// The day travels as ISO text in the query, while postRevaluation() sends it in the body. The two
// are separate calls, and nothing from the preview is passed on to the posting.
QCoro::Task<S::RevaluationPreview> CompanyBooks::revaluationPreview(Day day) const {
    Operations::RevaluationPreview::Input input{.path = path(), .query = {day.iso()}};
    return askOk(owner->client, &api::Client::revaluationPreview, std::move(input));
}

QCoro::Task<QList<S::RevaluationInfo>> CompanyBooks::revaluations() const {
    Operations::ListRevaluations::Input input{.path = path()};
    return askOk(owner->client, &api::Client::listRevaluations, std::move(input));
}

// The reply's body is dropped, so the posted revaluation and the id that voidRevaluation() needs
// have to come from revaluations().
QCoro::Task<void> CompanyBooks::postRevaluation(Day day) const {
    Operations::PostRevaluation::Input input{.path = path(), .body = {{day.iso()}}};
    return askOkVoid(owner->client, &api::Client::postRevaluation, std::move(input));
}

QCoro::Task<void> CompanyBooks::voidRevaluation(QString revaluationId) const {
    Operations::VoidRevaluation::Input input{
        .path = {openWorkspace.id, path().companyId, std::move(revaluationId)}};
    return askNoContent(owner->client, &api::Client::voidRevaluation, std::move(input));
}

} // namespace kit
