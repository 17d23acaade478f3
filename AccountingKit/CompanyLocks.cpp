// The open company's reporting currency, exchange rates, year and period locks and the movement lock.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/BooksCache.h"
#include "AccountingKit/Downloads.h"
#include "AccountingKit/Formats.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
#include "AccountingKit/admin/LogQuery.h"
#include "company/Operations.h"
#include "core/Coding.h"
#include "fiscal/Operations.h"
#include "journals/Operations.h"

#include <QTimeZone>

namespace kit {

namespace S = Components::Schemas;

namespace {

// The cached currency changes only after the server has replied, and it takes the value in the
// reply rather than the one sent. If the call throws, the cache keeps the old currency. The cache
// is a shared_ptr held by value, so it stays alive across the wait even if the CompanyBooks that
// started the call is gone.
QCoro::Task<void> writeReportingCurrency(api::Client client, api::CompanyPath path,
                                         std::optional<QString> currency,
                                         std::shared_ptr<CompanyBooks::Cache> cache) {
    Operations::SetCurrencySettings::Input input{.path = std::move(path), .body = {{std::move(currency)}}};
    const S::CurrencySettings settings =
        co_await okBody(client, &api::Client::setCurrencySettings, std::move(input));
    cache->reportingCurrency = settings.reportingCurrency;
}

// The rate stays text all the way: "١٫٢٥٠" goes out as "1.250", where a detour through Decimal
// would send "1.25". Grouping marks and spaces are left in, unlike in Amount::parseRate.
QCoro::Task<void> writeExchangeRate(api::Client client, api::CompanyPath path, QString currency, Day day,
                                    QString typed, std::optional<QString> over) {
    // The rate goes as typed, its digits and Arabic decimal separator made Latin: the server judges it,
    // and no digit of it is lost (trailing zeros included).
    QString rate = Digits::latin(typed);
    rate.replace(QChar(0x066B), u'.');
    Operations::SaveExchangeRate::Input input{
        .path = std::move(path),
        .body = {{std::move(currency), day.iso(), std::move(rate), std::move(over)}}};
    // The reply is awaited so that a failed save reaches the caller as an exception; its content
    // is not needed, and no cached value depends on it.
    const S::RateInfo saved = co_await okBody(client, &api::Client::saveExchangeRate, std::move(input));
    Q_UNUSED(saved);
}

// A reply without a day gives nullopt, a valid day is returned, and text that Day::fromIso
// refuses, such as "2024-02-30", is thrown as a DecodingError.
QCoro::Task<std::optional<Day>> readClosedUntil(api::Client client, api::CompanyPath path) {
    Operations::MovementLock::Input input{.path = std::move(path)};
    const S::MovementLockInfo lock = co_await okBody(client, &api::Client::movementLock, std::move(input));
    if (!lock.closedUntil)
        co_return std::nullopt;
    const std::optional<Day> day = Day::fromIso(*lock.closedUntil);
    // Reading a malformed day as "no lock" would open closed movements to changes.
    if (!day) {
        api::DecodingError error(api::DecodingError::Kind::typeMismatch,
                                 QStringLiteral("not a day: \"%1\"").arg(*lock.closedUntil));
        error.prependKey("closedUntil");
        throw error;
    }
    co_return day;
}

// Without a day, closedUntil stays unset in the request body, which is the same form that
// readClosedUntil takes to mean no lock.
QCoro::Task<void> writeClosedUntil(api::Client client, api::CompanyPath path, std::optional<Day> until) {
    Operations::SetMovementLock::Input input{.path = std::move(path)};
    if (until)
        input.body.json.closedUntil = until->iso();
    co_await noContent(client, &api::Client::setMovementLock, std::move(input));
}

// The presence of periodId picks the operation: with it the lock of that one period is set,
// without it the lock of the year itself.
QCoro::Task<void> writeLock(api::Client client, api::CompanyPath path, bool locked, QString yearId,
                            std::optional<QString> periodId) {
    if (periodId) {
        // The path is filled by position with plain ids, workspace, company, year, period, so two
        // swapped ids would still compile and address something else.
        Operations::SetPeriodLock::Input input{
            .path = {path.workspaceId, path.companyId, std::move(yearId), std::move(*periodId)},
            .body = {{locked}}};
        co_await noContent(client, &api::Client::setPeriodLock, std::move(input));
    } else {
        Operations::SetYearLock::Input input{.path = {path.workspaceId, path.companyId, std::move(yearId)},
                                             .body = {{locked}}};
        co_await noContent(client, &api::Client::setYearLock, std::move(input));
    }
}

} // namespace

// The client, the path and the arguments are handed by value to a free coroutine, which therefore
// does not use this object after it suspends. The other public methods here follow the same
// pattern.
QCoro::Task<void> CompanyBooks::saveExchangeRate(QString currency, Day day, QString rate,
                                                 std::optional<QString> over) const {
    return calling(writeExchangeRate(owner->client, path(), std::move(currency), std::move(day),
                                     std::move(rate), std::move(over)));
}

QCoro::Task<std::optional<Day>> CompanyBooks::closedUntil() const {
    return calling(readClosedUntil(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::closeUntil(std::optional<Day> until) const {
    return calling(writeClosedUntil(owner->client, path(), std::move(until)));
}

// Not const, unlike its neighbours, because it passes on the shared cache for writing.
QCoro::Task<void> CompanyBooks::setReportingCurrency(std::optional<QString> currency) {
    return calling(writeReportingCurrency(owner->client, path(), std::move(currency), cache));
}

QCoro::Task<void> CompanyBooks::setLock(bool locked, QString yearId, std::optional<QString> periodId) const {
    return calling(writeLock(owner->client, path(), locked, std::move(yearId), std::move(periodId)));
}

} // namespace kit
