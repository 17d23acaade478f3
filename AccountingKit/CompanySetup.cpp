// The open company's own setup: its card, logo, members, audit log file and archived attachments; the
// reporting currency, exchange rates, year and period locks and the movement lock.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/BooksCache.h"
#include "AccountingKit/Downloads.h"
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

QCoro::Task<std::optional<QByteArray>> readLogo(api::Client client, api::CompanyPath path) {
    Operations::CompanyLogo::Input input{.path = std::move(path)};
    std::optional<Operations::CompanyLogo::Output> output;
    try {
        output = co_await client.companyLogo(std::move(input));
    } catch (...) {
        // Only a 404 means the company has no logo; a 500, a proxy's page or a cut connection is an error.
        const std::exception_ptr error = api::unwrapClientError(std::current_exception());
        const auto *server = api::errorAs<ServerError>(error);
        if (!server || server->status != 404)
            std::rethrow_exception(error);
    }
    if (!output || output->holds<Operations::CompanyLogo::Output::NotFound>())
        co_return std::nullopt;
    const api::ByteStream stream = output->ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::company::logoMaxBytes);
    co_return bytes;
}

QCoro::Task<void> writeLogo(api::Client client, api::CompanyPath path, std::optional<QByteArray> logo) {
    checkPicture(logo, api::company::logoMaxBytes);
    Operations::SaveCompanyLogo::Input input{
        .path = std::move(path), .body = {api::ByteStream::fromData(logo.value_or(QByteArray()))}};
    co_await noContent(client, &api::Client::saveCompanyLogo, std::move(input));
}

QCoro::Task<QByteArray> readLogFile(api::Client client, api::CompanyPath path, LogFilter filter,
                                    S::ReportFormat format, S::FileLanguage language) {
    Operations::AuditFile::Input input{.path = std::move(path)};
    Operations::AuditFileQuery &query = input.query;
    fillLogQuery(query, filter);
    query.zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    query.format = format;
    query.language = language;
    const Operations::AuditFile::Output output = co_await client.auditFile(std::move(input));
    const api::ByteStream stream = output.ok().body.stream();
    QByteArray bytes = co_await collectDownload(stream, api::journals::renderedFileMaxBytes);
    co_return bytes;
}

QCoro::Task<QByteArray> readArchivedAttachment(api::Client client, api::CompanyPath path,
                                               QString attachmentId) {
    Operations::OpenAttachment::Input input{
        .path = {path.workspaceId, path.companyId, std::move(attachmentId)}};
    const Operations::OpenAttachment::Output output = co_await client.openAttachment(std::move(input));
    const api::ByteStream stream = output.ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::journals::attachmentDownloadMaxBytes);
    co_return bytes;
}

QCoro::Task<S::CompanyCard> readCard(api::Client client, api::CompanyPath path) {
    Operations::CompanyCard::Input input{.path = std::move(path)};
    S::CompanyCard card = co_await okBody(client, &api::Client::companyCard, std::move(input));
    co_return card;
}

QCoro::Task<S::CompanyCard> writeCard(api::Client client, api::CompanyPath path, S::CompanyCard card,
                                      std::shared_ptr<CompanyBooks::Cache> cache) {
    Operations::SaveCompanyCard::Input input{.path = std::move(path), .body = {std::move(card)}};
    S::CompanyCard saved = co_await okBody(client, &api::Client::saveCompanyCard, std::move(input));
    // The company as the rest of the books see it follows the card as stored.
    S::CompanyInfo &company = cache->company;
    company.nameAr = saved.nameAr;
    company.nameEn = saved.nameEn;
    company.requireApproval = saved.requireApproval;
    company.cashByDefault = saved.cashByDefault;
    company.defaultTaxPercent = saved.defaultTaxPercent;
    co_return saved;
}

QCoro::Task<QMap<QString, QList<QString>>> readMembers(api::Client client, api::CompanyPath path) {
    Operations::ListMembers::Input input{.path = std::move(path)};
    const QList<S::MemberInfo> listed = co_await okBody(client, &api::Client::listMembers, std::move(input));
    // A user named twice keeps the first entry.
    QMap<QString, QList<QString>> members;
    for (const S::MemberInfo &member : listed)
        if (!members.contains(member.userId))
            members.insert(member.userId, member.roleIds);
    co_return members;
}

QCoro::Task<void> writeRoles(api::Client client, api::CompanyPath path, QList<QString> roleIds,
                             QString userId) {
    Operations::SetMember::Input input{.path = {path.workspaceId, path.companyId, std::move(userId)},
                                       .body = {{std::move(roleIds)}}};
    co_await noContent(client, &api::Client::setMember, std::move(input));
}

QCoro::Task<void> writeReportingCurrency(api::Client client, api::CompanyPath path,
                                         std::optional<QString> currency,
                                         std::shared_ptr<CompanyBooks::Cache> cache) {
    Operations::SetCurrencySettings::Input input{.path = std::move(path), .body = {{std::move(currency)}}};
    const S::CurrencySettings settings =
        co_await okBody(client, &api::Client::setCurrencySettings, std::move(input));
    cache->reportingCurrency = settings.reportingCurrency;
}

QCoro::Task<void> writeExchangeRate(api::Client client, api::CompanyPath path, QString currency, Day day,
                                    QString typed, std::optional<QString> over) {
    const std::optional<Decimal> rate = Amount::parseRate(typed);
    if (!rate)
        throw ServerError(QStringLiteral("client.invalidRate"));
    Operations::SaveExchangeRate::Input input{
        .path = std::move(path),
        .body = {{std::move(currency), day.iso(), Amount::api(*rate), std::move(over)}}};
    const S::RateInfo saved = co_await okBody(client, &api::Client::saveExchangeRate, std::move(input));
    Q_UNUSED(saved);
}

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

QCoro::Task<void> writeClosedUntil(api::Client client, api::CompanyPath path, std::optional<Day> until) {
    Operations::SetMovementLock::Input input{.path = std::move(path)};
    if (until)
        input.body.json.closedUntil = until->iso();
    co_await noContent(client, &api::Client::setMovementLock, std::move(input));
}

QCoro::Task<void> writeLock(api::Client client, api::CompanyPath path, bool locked, QString yearId,
                            std::optional<QString> periodId) {
    if (periodId) {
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

QCoro::Task<std::optional<QByteArray>> CompanyBooks::logo() const {
    return calling(readLogo(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::saveLogo(std::optional<QByteArray> logo) const {
    return calling(writeLogo(owner->client, path(), std::move(logo)));
}

QCoro::Task<QByteArray> CompanyBooks::logFile(LogFilter filter, S::ReportFormat format) const {
    const S::FileLanguage language =
        Texts::shared().language() == Language::en ? S::FileLanguage::en : S::FileLanguage::ar;
    return calling(readLogFile(owner->client, path(), std::move(filter), format, language));
}

QCoro::Task<QByteArray> CompanyBooks::archivedAttachment(QString attachmentId) const {
    return calling(readArchivedAttachment(owner->client, path(), std::move(attachmentId)));
}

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

QCoro::Task<S::CompanyCard> CompanyBooks::card() const {
    return calling(readCard(owner->client, path()));
}

QCoro::Task<S::CompanyCard> CompanyBooks::save(S::CompanyCard card) {
    return calling(writeCard(owner->client, path(), std::move(card), cache));
}

QCoro::Task<QMap<QString, QList<QString>>> CompanyBooks::members() const {
    return calling(readMembers(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::setRoles(QList<QString> roleIds, QString userId) const {
    return calling(writeRoles(owner->client, path(), std::move(roleIds), std::move(userId)));
}

QCoro::Task<void> CompanyBooks::setReportingCurrency(std::optional<QString> currency) {
    return calling(writeReportingCurrency(owner->client, path(), std::move(currency), cache));
}

QCoro::Task<void> CompanyBooks::setLock(bool locked, QString yearId, std::optional<QString> periodId) const {
    return calling(writeLock(owner->client, path(), locked, std::move(yearId), std::move(periodId)));
}

} // namespace kit
