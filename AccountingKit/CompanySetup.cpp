// The open company's own setup: its logo, audit log file and archived attachments; exchange rates and the
// movement lock.
#include "AccountingKit/CompanyBooks.h"

#include "AccountingKit/Downloads.h"
#include "AccountingKit/ServerError.h"
#include "AccountingKit/Texts.h"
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
    Operations::SaveCompanyLogo::Input input{
        .path = std::move(path), .body = {api::ByteStream::fromData(logo.value_or(QByteArray()))}};
    co_await noContent(client, &api::Client::saveCompanyLogo, std::move(input));
}

// The start of the day in this machine's time zone.
QDateTime startOf(const Day &day) {
    return QDateTime(QDate(day.year(), day.month(), day.iso().right(2).toInt()), QTime(0, 0),
                     QTimeZone::systemTimeZone());
}

QCoro::Task<QByteArray> readLogFile(api::Client client, api::CompanyPath path, LogFilter filter,
                                    S::ReportFormat format, S::FileLanguage language) {
    Operations::AuditFile::Input input{.path = std::move(path)};
    Operations::AuditFileQuery &query = input.query;
    query.entityId = filter.entityId;
    query.userId = filter.userId;
    query.verb = filter.verb;
    if (filter.from)
        query.from = startOf(*filter.from);
    // The whole last day: up to the start of the next.
    if (filter.to)
        query.to = startOf(filter.to->addingDays(1));
    if (!filter.text.isEmpty())
        query.text = filter.text;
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

QCoro::Task<void> writeExchangeRate(api::Client client, api::CompanyPath path, QString currency, Day day,
                                    QString typed) {
    const std::optional<Decimal> rate = Amount::parseRate(typed);
    if (!rate)
        throw ServerError(QStringLiteral("client.invalidRate"));
    Operations::SaveExchangeRate::Input input{.path = std::move(path),
                                              .body = {{std::move(currency), day.iso(), Amount::api(*rate)}}};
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

QCoro::Task<void> CompanyBooks::saveExchangeRate(QString currency, Day day, QString rate) const {
    return calling(
        writeExchangeRate(owner->client, path(), std::move(currency), std::move(day), std::move(rate)));
}

QCoro::Task<std::optional<Day>> CompanyBooks::closedUntil() const {
    return calling(readClosedUntil(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::closeUntil(std::optional<Day> until) const {
    return calling(writeClosedUntil(owner->client, path(), std::move(until)));
}

} // namespace kit
