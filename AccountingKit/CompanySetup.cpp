// The open company's own setup: its card, logo, members, audit log file and archived attachments. The
// reporting currency, exchange rates and the locks are in CompanyLocks.cpp.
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

// A missing logo can arrive in two ways, as a thrown ServerError with status 404 or as the
// NotFound case of the output, and both give nullopt. The operation is called directly rather than
// through okBody so that both can be told apart from real failures.
QCoro::Task<std::optional<QByteArray>> readLogo(api::Client client, api::CompanyPath path) {
    Operations::CompanyLogo::Input input{.path = std::move(path)};
    std::optional<Operations::CompanyLogo::Output> output;
    try {
        output = co_await client.companyLogo(std::move(input));
    } catch (...) {
        // Only a 404 means the company has no logo; a 500, a proxy's page or a cut connection is an error.
        const std::exception_ptr error = api::unwrapClientError(std::current_exception());
        const auto *server = api::errorAs<ServerError>(error);
        // Falling out of the handler leaves output empty, which the test below reads as "no logo".
        // Anything else is rethrown unwrapped.
        if (!server || server->status != 404)
            std::rethrow_exception(error);
    }
    if (!output || output->holds<Operations::CompanyLogo::Output::NotFound>())
        co_return std::nullopt;
    // The body is collected outside the try block, so an error during the download is never taken
    // for a missing logo.
    const api::ByteStream stream = output->ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::company::logoMaxBytes);
    co_return bytes;
}

// No picture is sent as an empty body, which removes the stored logo. The check must come first:
// it refuses a picture that is present but empty, which would otherwise be sent as the same empty
// body and remove the logo by accident. The cap is the one readLogo reads under.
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
    // The zone is sent as the system's IANA id, such as "Europe/Paris", and is looked up for each
    // request.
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
    // Workspace, company and attachment ids go in by position, so their order matters.
    Operations::OpenAttachment::Input input{
        .path = {path.workspaceId, path.companyId, std::move(attachmentId)}};
    const Operations::OpenAttachment::Output output = co_await client.openAttachment(std::move(input));
    const api::ByteStream stream = output.ok().body.binary;
    QByteArray bytes = co_await collectDownload(stream, api::journals::attachmentDownloadMaxBytes);
    co_return bytes;
}

// Reading the card leaves the cached company untouched; only writeCard updates it.
QCoro::Task<S::CompanyCard> readCard(api::Client client, api::CompanyPath path) {
    Operations::CompanyCard::Input input{.path = std::move(path)};
    S::CompanyCard card = co_await okBody(client, &api::Client::companyCard, std::move(input));
    co_return card;
}

// Returns the card as the server stored it, which may differ from the one passed in. The cache is
// written after the reply, so a failed save leaves the cached company as it was.
QCoro::Task<S::CompanyCard> writeCard(api::Client client, api::CompanyPath path, S::CompanyCard card,
                                      std::shared_ptr<CompanyBooks::Cache> cache) {
    Operations::SaveCompanyCard::Input input{.path = std::move(path), .body = {std::move(card)}};
    S::CompanyCard saved = co_await okBody(client, &api::Client::saveCompanyCard, std::move(input));
    // The company as the rest of the books see it follows the card as stored.
    S::CompanyInfo &company = cache->company;
    // Read from saved, since card was moved into the request and no longer holds its values. Only
    // these five fields are copied; the rest of the cached company stays, so another field shared
    // by the card and the company needs its own line here.
    company.nameAr = saved.nameAr;
    company.nameEn = saved.nameEn;
    company.requireApproval = saved.requireApproval;
    company.cashByDefault = saved.cashByDefault;
    company.defaultTaxPercent = saved.defaultTaxPercent;
    co_return saved;
}

// QMap::insert replaces an existing value, hence the contains test: entries u1 with [a], then u1
// with [b], give u1 with [a]. The result is ordered by user id, not in the order the server listed
// them. A member without roles still gets an entry, with an empty list.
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

// The user is named in the path and the roles in the body; an empty list is sent as it is.
QCoro::Task<void> writeRoles(api::Client client, api::CompanyPath path, QList<QString> roleIds,
                             QString userId) {
    Operations::SetMember::Input input{.path = {path.workspaceId, path.companyId, std::move(userId)},
                                       .body = {{std::move(roleIds)}}};
    co_await noContent(client, &api::Client::setMember, std::move(input));
}

} // namespace

QCoro::Task<std::optional<QByteArray>> CompanyBooks::logo() const {
    return calling(readLogo(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::saveLogo(std::optional<QByteArray> logo) const {
    return calling(writeLogo(owner->client, path(), std::move(logo)));
}

// The file's language follows the language the program is shown in: English gives English, and any
// other gives Arabic. It is settled before the request is built, so switching the language later
// does not affect a file already asked for.
QCoro::Task<QByteArray> CompanyBooks::logFile(LogFilter filter, S::ReportFormat format) const {
    const S::FileLanguage language =
        Texts::shared().language() == Language::en ? S::FileLanguage::en : S::FileLanguage::ar;
    return calling(readLogFile(owner->client, path(), std::move(filter), format, language));
}

QCoro::Task<QByteArray> CompanyBooks::archivedAttachment(QString attachmentId) const {
    return calling(readArchivedAttachment(owner->client, path(), std::move(attachmentId)));
}

QCoro::Task<S::CompanyCard> CompanyBooks::card() const {
    return calling(readCard(owner->client, path()));
}

// Not const, because writeCard brings the shared cache in line with the stored card.
QCoro::Task<S::CompanyCard> CompanyBooks::save(S::CompanyCard card) {
    return calling(writeCard(owner->client, path(), std::move(card), cache));
}

QCoro::Task<QMap<QString, QList<QString>>> CompanyBooks::members() const {
    return calling(readMembers(owner->client, path()));
}

QCoro::Task<void> CompanyBooks::setRoles(QList<QString> roleIds, QString userId) const {
    return calling(writeRoles(owner->client, path(), std::move(roleIds), std::move(userId)));
}

} // namespace kit
